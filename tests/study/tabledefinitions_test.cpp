/*
 * Checks the column layouts that the study's table definitions produce: each field's name, type,
 * Alpha size and display format, the primary keys, how key names match fields in any letter case,
 * where lookup columns sit among the stored fields, and what each lookup reads from its source
 * table. The describe helpers turn a TableDef into short "Name:Type" strings, so a whole layout is
 * compared in one EXPECT_EQ. The last test passes rows to requireBuildingMeasures and checks which
 * values pass and the exact message for the first one refused.
 */
#include "study/tabledefinitions.h"

#include <gtest/gtest.h>

#include "base/errors.h"

#include <cmath>
#include <string>
#include <vector>

namespace dravin {
namespace {

// One field as "Name:Type", with the size of Alpha fields and the display format.
std::string describe(const FieldDef& f) {
    std::string s = f.name + ":";
    switch (f.type) {
        case FieldType::Integer:
            s += "I";
            break;
        case FieldType::Float:
            s += "F";
            break;
        // Alpha also carries its size, so a 16-character Name1 gives "Name1:A16".
        case FieldType::Alpha:
            s += "A" + std::to_string(f.size);
            break;
        case FieldType::Memo:
            s += "M";
            break;
        case FieldType::FormattedMemo:
            s += "FM";
            break;
    }
    // The format is quoted only when set, so "Area:F" has none while "Coef1:F'#0.00'" has one.
    if (!f.displayFormat.empty()) {
        s += "'" + f.displayFormat + "'";
    }
    return s;
}

std::vector<std::string> describe(const TableDef& d) {
    std::vector<std::string> out;
    for (const auto& f : d.fields) {
        out.push_back(describe(f));
    }
    return out;
}

std::vector<std::string> declaredNames(const TableDef& d) {
    std::vector<std::string> out;
    // declaredColumns holds the lookup columns as well as the stored fields (34 against 31 for the
    // space table), and each column's name is read through the TableDef.
    for (const auto& c : d.declaredColumns()) {
        out.push_back(c.name(d));
    }
    return out;
}

TEST(TableDefinitionsTest, FloorTable) {
    const TableDef d = floorTableDef();
    EXPECT_EQ(describe(d), (std::vector<std::string>{
                               "IDFloor:I", "Name1:A16", "Name2:A3", "Coef1:F'#0.00'",
                               "Coef2:F'#0.00'", "Coef3:F'#0.00'", "Coef4:F'#0.00'",
                               "Coef5:F'#0.00'", "Area:F", "AreaKoin:F", "Height:F'#0.00'"}));
    EXPECT_EQ(d.primaryKey, std::vector<std::string>{"IDFloor"});
    EXPECT_TRUE(d.lookups.empty());
}

TEST(TableDefinitionsTest, SpaceKindTable) {
    const TableDef d = xorosTableDef();
    EXPECT_EQ(describe(d),
              (std::vector<std::string>{"IDXoros:I", "Name:A30", "Coef1:F'#0.00'", "Coef2:F'#0.00'",
                                        "Coef3:F'#0.00'", "Coef4:F'#0.00'", "Coef5:F'#0.00'",
                                        "Coef6:F'#0.00'", "Coef7:F'#0.00'", "Coef8:F'#0.00'",
                                        "FloorID:I", "FloorName1:A16", "FloorName2:A3", "Number:I",
                                        "RoomNumbers:I", "Area:F", "Volume:F"}));
    EXPECT_EQ(d.primaryKey, std::vector<std::string>{"IDXoros"});
}

TEST(TableDefinitionsTest, OwnerTable) {
    const TableDef d = ownersTableDef();
    EXPECT_EQ(describe(d),
              (std::vector<std::string>{"Name:A40", "ID:I'00000'", "Address:A80", "AFM:A16",
                                        "DOY:A30", "Tel1:A20", "Tel2:A20"}));
    // The owners' ID is the one centered field, which is why the owners table is left out of the
    // alignment test below.
    EXPECT_EQ(d.fields[1].alignment, Alignment::Center);
    EXPECT_EQ(d.primaryKey, (std::vector<std::string>{"Name", "ID"}));
}

TEST(TableDefinitionsTest, SpaceTableStoredFields) {
    const TableDef d = dravinTableDef();
    std::vector<std::string> expected = {
        "IDfloor:I",
        "IDXoros:I",
        "NumberXoros:I",
        "Name2Floor:A3",
        "NumberofRooms:I'##'",
        "AreaClear:F'###0.00'",
        "AreaMikto:F'###0.00'",
        "AreaKoin:F'###0.00'",
        "Height:F'#0.00'",
        "VolumeClear:F'####0.00'",
        "VolumeMikto:F'####0.00'",
        "VolumeKoin:F'####0.00'",
        "DravinOikopedo:F'###0.00  '",
        "PartofOikopedo:F'###0.00'",
        "PosostoDapanes1:F'####.00'",
        "PosostoDapanes2:F'####.00'",
        "PosostoDapanes3:F'####.00'",
        "IDowner:I",
    };
    // The 13 coefficient copies follow IDowner: 18 listed fields plus 13 give the 31 that the
    // assertion below requires.
    for (const char* c : {"FCoef1", "FCoef2", "FCoef3", "FCoef4", "FCoef5", "XCoef1", "XCoef2",
                          "XCoef3", "XCoef4", "XCoef5", "XCoef6", "XCoef7", "XCoef8"}) {
        expected.push_back(std::string(c) + ":F'#0.00'");
    }
    EXPECT_EQ(describe(d), expected);
    ASSERT_EQ(d.fields.size(), 31u);
}

TEST(TableDefinitionsTest, SpaceTableKeyIsAddressedWithOtherCase) {
    const TableDef d = dravinTableDef();
    // The key spells IDFloor while the stored field is IDfloor.
    EXPECT_EQ(d.primaryKey, (std::vector<std::string>{"IDFloor", "IDXoros", "NumberXoros"}));
    // The index names IDFloor, the field is IDfloor.
    EXPECT_EQ(d.fieldIndex("IDFloor"), 0);
    // fieldIndex matches the name in any letter case, so both spellings find field 0.
    EXPECT_EQ(d.fieldIndex("idfloor"), 0);
    // Name1Floor is a lookup column, not a stored field, so fieldIndex finds nothing.
    EXPECT_FALSE(d.fieldIndex("Name1Floor"));
}

TEST(TableDefinitionsTest, SpaceTableLookupsSitBetweenStoredFields) {
    const TableDef d = dravinTableDef();
    const std::vector<std::string> names = declaredNames(d);
    ASSERT_EQ(names.size(), 34u);
    // Name1Floor is placed before the stored Name2Floor and NameXoros after it, between stored
    // fields.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
              (std::vector<std::string>{"IDfloor", "IDXoros", "NumberXoros", "Name1Floor",
                                        "Name2Floor", "NameXoros", "NumberofRooms"}));
    // IDowner is stored field 17; the two lookups before it move it to 19, NameOwner follows at 20
    // and the coefficients start at 21.
    EXPECT_EQ(names[19], "IDowner");
    EXPECT_EQ(names[20], "NameOwner");
    EXPECT_EQ(names[21], "FCoef1");
    EXPECT_EQ(names.back(), "XCoef8");
}

// One lookup column: its name, the space table's key field, the source table with its key, the
// field read back and its size.
struct LookupCase {
    const char* name;
    const char* keyField;
    const char* sourceTable;
    const char* sourceKey;
    const char* result;
    int size;
};

class SpaceLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SpaceLookupTest, ResolvesAgainstTheSourceTable) {
    const LookupCase& c = GetParam();
    const TableDef d = dravinTableDef();
    const LookupDef* l = d.lookup(c.name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->keyField, c.keyField);
    EXPECT_EQ(l->lookupTable, c.sourceTable);
    EXPECT_EQ(l->lookupKeyField, c.sourceKey);
    EXPECT_EQ(l->resultField, c.result);
    EXPECT_EQ(l->size, c.size);
    // The key the lookup starts from must be a stored field of the space table.
    EXPECT_TRUE(d.fieldIndex(l->keyField));
    // Any table name other than FloorT or XorosT selects the owners table.
    const TableDef source = std::string(c.sourceTable) == "FloorT"   ? floorTableDef()
                            : std::string(c.sourceTable) == "XorosT" ? xorosTableDef()
                                                                     : ownersTableDef();
    const auto key = source.fieldIndex(l->lookupKeyField);
    const auto result = source.fieldIndex(l->resultField);
    ASSERT_TRUE(key && result);
    // The field read back must be Alpha of the lookup's size, e.g. Name1 is A16 in the floor table
    // and the lookup size is 16.
    EXPECT_EQ(source.fields[*result].type, FieldType::Alpha);
    EXPECT_EQ(source.fields[*result].size, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    TableDefinitions, SpaceLookupTest,
    ::testing::Values(LookupCase{"Name1Floor", "IDfloor", "FloorT", "IDFloor", "Name1", 16},
                      LookupCase{"NameXoros", "IDXoros", "XorosT", "IDXoros", "Name", 30},
                      LookupCase{"NameOwner", "IDowner", "OwnersT", "ID", "Name", 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableDefinitionsTest, GeneralDataTable) {
    const TableDef d = genDataTableDef();
    std::vector<std::string> expected;
    // Name7 comes before Name6 here because that is the stored order.
    for (const char* n : {"Name1", "Name2", "Name3", "Name4", "Name5", "Name7", "Name6", "Name8",
                          "Name9", "Name10"}) {
        expected.push_back(std::string(n) + ":A80");
    }
    for (const char* n : {"AreaOikopedo", "DravinTotal", "Dravinmelontika"}) {
        expected.push_back(std::string(n) + ":F'####0.000'");
    }
    // Notes1 is a formatted memo; Notes2 and Notes3 are plain memos.
    expected.insert(expected.end(), {"Notes1:FM", "Notes2:M", "Notes3:M"});
    EXPECT_EQ(describe(d), expected);
    // With no key, a record of this table is named by its place, as the last test shows.
    EXPECT_TRUE(d.primaryKey.empty());
}

TEST(TableDefinitionsTest, TextFieldsAlignLeftNumbersRight) {
    for (const TableDef& d :
         {floorTableDef(), xorosTableDef(), dravinTableDef(), genDataTableDef()}) {
        for (const auto& f : d.fields) {
            EXPECT_EQ(f.alignment, f.isText() ? Alignment::Left : Alignment::Right) << f.name;
        }
    }
}

// The measures of a building brought in from outside: within bounds they stand, the
// bounds included; beyond them the first record is named. Total rows hold sums.
TEST(TableDefinitionsTest, RecordsWithMeasuresNoBuildingHasAreRefused) {
    const TableDef spaces = dravinTableDef();
    // Builds a space row with IDfloor 1, the given kind and one measure set; every other field
    // keeps a default Value.
    const auto space = [&](int kind, int number, const char* field, double v) {
        std::vector<Value> row(spaces.fields.size());
        row[0] = Value::integer(1);
        row[1] = Value::integer(kind);
        // Total rows, whose kind is at least kFloorTotalXoros, leave NumberXoros empty.
        row[2] = kind < kFloorTotalXoros ? Value::integer(number) : Value();
        row[static_cast<size_t>(*spaces.fieldIndex(field))] = Value::real(v);
        return row;
    };
    struct Case {
        const char* field;
        double value;
        const char* said;  // empty: it stands
    };
    // NaN is among the refused values and appears in the message as "nan".
    const double nan = std::nan("");
    for (const Case& c : {
             // The bounds themselves pass: 0 and 1e7 for areas, 1000 for height, while 1000.5 is
             // refused.
             Case{"AreaClear", 0.0, ""},
             Case{"AreaClear", 1e7, ""},
             Case{"Height", 1000.0, ""},
             Case{"VolumeClear", 85.5, ""},
             Case{"AreaClear", -8.4, "AreaClear δέχεται τιμές από 0 έως 10 000 000 m², όχι -8.4."},
             Case{"AreaClear", 1e308, "AreaClear δέχεται τιμές από 0 έως 10 000 000 m², όχι 1e+308."},
             Case{"VolumeClear", -1e308, "VolumeClear δέχεται τιμές από 0 έως 10 000 000 m³, όχι -1e+308."},
             Case{"Height", 1000.5, "Height δέχεται τιμές από 0 έως 1 000 m, όχι 1000.5."},
             Case{"Height", nan, "Height δέχεται τιμές από 0 έως 1 000 m, όχι nan."},
             Case{"XCoef7", -2.0, ""},  // a coefficient is no measure
         }) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        // The first row is valid, so any refusal names the second, whose key values 1, 10 and 2
        // give "1/10/2".
        const std::vector<std::vector<Value>> named = {space(10, 1, "AreaClear", 5.0),
                                                       space(10, 2, c.field, c.value)};
        if (std::string(c.said).empty()) {
            // The third argument names the section and follows the record in the message.
            EXPECT_NO_THROW(requireBuildingMeasures(spaces, named, "του τμήματος «spaces»"));
            continue;
        }
        try {
            requireBuildingMeasures(spaces, named, "του τμήματος «spaces»");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const RangeError& e) {
            // The expected message is the record prefix followed by the case's own text.
            EXPECT_EQ(e.what(), "Στην εγγραφή 1/10/2 του τμήματος «spaces», το πεδίο " +
                                    std::string(c.said));
        }
    }
    // A floor total and the grand total hold sums of many spaces.
    EXPECT_NO_THROW(requireBuildingMeasures(
        spaces,
        {space(kFloorTotalXoros, 0, "AreaClear", 5e7), space(kGrandTotalXoros, 0, "VolumeClear", 9e9)},
        {}));
    // A table without a key names the record by its place.
    const TableDef general = genDataTableDef();
    // Only AreaOikopedo is set, to -1; the other fields keep default Values.
    std::vector<Value> plot(general.fields.size());
    plot[static_cast<size_t>(*general.fieldIndex("AreaOikopedo"))] = Value::real(-1);
    try {
        // With no key the record is named by its place counting from 1, and the empty context adds
        // nothing after it.
        requireBuildingMeasures(general, {plot}, {});
        ADD_FAILURE() << "accepted";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(),
                     "Στην εγγραφή 1, το πεδίο AreaOikopedo δέχεται τιμές από 0 έως 10 000 000 m², "
                     "όχι -1.");
    }
}

}  // namespace
}  // namespace dravin
