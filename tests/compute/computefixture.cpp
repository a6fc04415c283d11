/*
 * Gives every compute test one study that is built once and reset before each test. The first call
 * to sharedStudy writes master floor and kind tables into a temporary directory and opens study
 * "T" through the data module. It also installs the entry rules and sends progress to the scripted
 * feedback; that object then lives until the program ends. Each ComputeFixture cancels pending
 * edits, restores the module's flags, resets the feedback and empties the study, after which
 * makeStudy refills the floor, kind, space and general tables from plain spec structs. go moves
 * the space table's cursor with findKey, while rowOf, value, number and keys scan stored rows
 * without moving it.
 */
#include "computefixture.h"
#include "support/values.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "compute/computation.h"
#include "compute/entryrules.h"
#include "compute/numeric.h"
#include "study/tabledefinitions.h"
#include "support/studyfixture.h"
#include "text/cp1253.h"

namespace dravin::test {
namespace {

// Only the spec's id, abbreviation, three coefficients and height vary. Coef4 and Coef5 are always
// 1.0, Name1 is one fixed text, and every other field stays blank.
std::vector<Value> floorRow(const FloorSpec& f) {
    return makeRow(floorTableDef(), {{"IDFloor", I(f.id)},
                                     {"Name1", T("Όροφος")},
                                     {"Name2", T(f.name2)},
                                     {"Coef1", R(f.coef1)},
                                     {"Coef2", R(f.coef2)},
                                     {"Coef3", R(f.coef3)},
                                     {"Coef4", R(1.0)},
                                     {"Coef5", R(1.0)},
                                     {"Height", R(f.height)}});
}

// Coef1 to Coef5 come from the spec and Coef6 is always 1.0, so no kind built here carries its own
// sixth coefficient.
std::vector<Value> kindRow(const KindSpec& k) {
    return makeRow(xorosTableDef(), {{"IDXoros", I(k.id)},
                                     {"Name", T("Χώρος")},
                                     {"Coef1", R(k.coef1)},
                                     {"Coef2", R(k.coef2)},
                                     {"Coef3", R(k.coef3)},
                                     {"Coef4", R(k.coef4)},
                                     {"Coef5", R(k.coef5)},
                                     {"Coef6", R(1.0)}});
}

// Values follow the key order floor, kind, number. A space without a number gets a
// default-constructed Value, which rowOf compares against the number column of total and future
// rows.
std::vector<Value> keyValues(const SpaceKey& key) {
    return {I(key.floor), I(key.kind), key.number ? I(*key.number) : Value()};
}

// The files and the data module every test works on, made once.
struct SharedStudy {
    // Holds both the master tables and the study for the whole run.
    TempDir temp;
    // Its address goes to the data module as the progress sink, so fixtures reset it in place and
    // never replace the object.
    ScriptedFeedback feedback;
    TDravinDataT data;

    SharedStudy() {
        const auto dataDir = temp / "DB2";
        const auto studiesDir = temp / "MELETES";
        std::filesystem::create_directories(dataDir);
        std::filesystem::create_directories(studiesDir);
        // Master floors differ from the plain defaults. Floor -1 is 2.5 high with coefficients
        // 0.8, 0.5 and 0, floors 1 and 2 are 2.9 high, and floor 40 has a zero third coefficient.
        writeTable(
            dataDir, "DrvFloor", floorTableDef(),
            {floorRow({-1, 0.8, 0.5, 0.0, 2.5, "ΥΠ"}), floorRow({0, 1.0, 1.0, 1.0, 3.0, "ΙΣ"}),
             floorRow({1, 1.1, 1.0, 1.1, 2.9, "Α"}), floorRow({2, 1.2, 1.0, 1.2, 2.9, "Β"}),
             floorRow({40, 1.0, 1.0, 0.0, 3.0, "ΜΕΛ"})});
        // Master kinds are 10 with every coefficient 1, 20 with its own mix, and 213 with Coef1 to
        // Coef5 all zero. Kinds 50, 200 and 230 used by tests are not in this table.
        writeTable(dataDir, "DrvXoros", xorosTableDef(),
                   {kindRow({10}), kindRow({20, 0.3, 1.0, 0.5, 0.5, 0.0}),
                    kindRow({213, 0.0, 0.0, 0.0, 0.0, 0.0})});
        // The master tables are opened before the study, and the rules are installed only after
        // both, so every test inherits them without installing its own.
        data.OpenParameterTables(dataDir);
        data.OpenStudy(studiesDir, "T");
        installEntryRules(data, feedback);
        data.setProgress(&feedback);
    }
};

// A function-local static, so the slow table files are made on the first call only. The same
// module is then shared by every fixture until the program exits.
SharedStudy& sharedStudy() {
    static SharedStudy study;
    return study;
}

}  // namespace

// Prints keys as "(1, 10, 3)" or, for a row without a number, "(1, 20, blank)". gtest shows this
// after failing assertions that stream a key.
std::ostream& operator<<(std::ostream& out, const SpaceKey& key) {
    out << "(" << key.floor << ", " << key.kind << ", ";
    if (key.number) {
        out << *key.number;
    } else {
        out << "blank";
    }
    return out << ")";
}

// Each named field lands at its stored index and all other slots keep a default Value. A name
// given twice keeps its last value.
std::vector<Value> makeRow(const TableDef& def,
                           std::initializer_list<std::pair<const char*, Value>> values) {
    std::vector<Value> row(def.fields.size());
    for (const auto& [name, value] : values) {
        row[static_cast<size_t>(*def.fieldIndex(name))] = value;
    }
    return row;
}

std::vector<FloorSpec> plainFloors() {
    // Only ids are given, so each floor takes the FloorSpec defaults: coefficients 1.0, height 3.0
    // and an empty abbreviation.
    return {{-1}, {0}, {1}, {2}, {40}};
}

std::vector<KindSpec> plainKinds() {
    // Kinds 200 and 230 are absent from the master kind table, unlike 10, 20 and 213.
    return {{10}, {20}, {200}, {213}, {230}};
}

// The references bind to the shared study, so anything one test changes outlives it unless undone
// here.
ComputeFixture::ComputeFixture() : mFeedback(sharedStudy().feedback), mData(sharedStudy().data) {
    // Assigning a fresh ScriptedFeedback clears the last test's recorded feedback and script while
    // keeping the address the data module was given.
    mFeedback = ScriptedFeedback();
    // Drops any insert or edit a previous test left open, so no half-made record reaches the new
    // test.
    for (Table* t :
         {&mData.FloorT, &mData.XorosT, &mData.OwnersT, &mData.DravinT, &mData.GenDataT}) {
        t->cancel();
    }
    mData.DataChanged = true;
    mData.Importing = false;
    mData.ResidualTargetSet = false;
    mData.ResidualTargetKey = {};
    // makeStudy leaves owners alone, so they are emptied here.
    mData.OwnersT.replaceAllRecords({});
    // Even the empty study gets one general row, with the GeneralSpec default total of 1000.
    makeStudy({}, {}, {});
}

void ComputeFixture::makeStudy(const std::vector<FloorSpec>& floors,
                               const std::vector<KindSpec>& kinds,
                               const std::vector<SpaceSpec>& spaces, const GeneralSpec& general) {
    std::vector<std::vector<Value>> floorRows, kindRows, spaceRows;
    for (const auto& f : floors) {
        floorRows.push_back(floorRow(f));
    }
    for (const auto& k : kinds) {
        kindRows.push_back(kindRow(k));
    }
    for (const auto& s : spaces) {
        // Only the key, area and XCoef7 come from the spec; XCoef8 is 1.0. Computed fields stay
        // blank, as no rule runs on these rows.
        auto row = makeRow(dravinTableDef(), {{"IDfloor", I(s.floor)},
                                              {"IDXoros", I(s.kind)},
                                              {"NumberXoros", I(s.number)},
                                              {"AreaClear", R(s.area)},
                                              {"XCoef7", R(s.xcoef7)},
                                              {"XCoef8", R(1.0)}});
        // A height of 0 leaves Height and VolumeClear blank. Otherwise the volume is set only when
        // area times height passes IsSignificant, so area 0 with height 3 keeps VolumeClear blank,
        // just as the volume rule does.
        if (s.height != 0.0) {
            row[*dravinTableDef().fieldIndex("Height")] = R(s.height);
            const double v = s.area * s.height;
            if (IsSignificant(v)) {
                row[*dravinTableDef().fieldIndex("VolumeClear")] = R(R2(v));
            }
        }
        spaceRows.push_back(std::move(row));
    }
    mData.FloorT.replaceAllRecords(std::move(floorRows));
    mData.XorosT.replaceAllRecords(std::move(kindRows));
    mData.DravinT.replaceAllRecords(std::move(spaceRows));
    // The general table always ends with exactly one record, holding the plot, total and future
    // values.
    mData.GenDataT.replaceAllRecords(
        {makeRow(genDataTableDef(), {{"AreaOikopedo", R(general.plot)},
                                     {"DravinTotal", R(general.total)},
                                     {"Dravinmelontika", R(general.future)}})});
}

// Edits the first general record, which makeStudy made the only one, and posts it, so the post
// handlers run and set DataChanged.
void ComputeFixture::setGeneral(const char* field, double value) {
    Table& g = mData.GenDataT;
    g.first();
    g.edit();
    g.field(field).setFloat(value);
    g.post();
}

void ComputeFixture::compute() {
    ComputeAll(mData, mFeedback);
}

// A failed ASSERT_TRUE here returns only from go, not from the calling test, so the caller
// continues on the old cursor position.
void ComputeFixture::go(const SpaceKey& key) {
    ASSERT_TRUE(mData.DravinT.findKey(keyValues(key))) << key;
}

SpaceKey ComputeFixture::currentKey() {
    Table& d = mData.DravinT;
    const Value n = d.field("NumberXoros").value();
    return {d.field("IDfloor").asInteger(), d.field("IDXoros").asInteger(),
            n.isBlank() ? std::nullopt : std::optional<int>(n.toInteger())};
}

// Compares the first three stored columns by position, so it relies on floor, kind and number
// being fields 0, 1 and 2. Returns -1 when no row matches.
int ComputeFixture::rowOf(const SpaceKey& key) const {
    const Table& d = mData.DravinT;
    const auto want = keyValues(key);
    for (int row = 0; row < d.recordCount(); ++row) {
        if (d.rowValue(row, 0) == want[0] && d.rowValue(row, 1) == want[1] &&
            d.rowValue(row, 2) == want[2]) {
            return row;
        }
    }
    return -1;
}

Value ComputeFixture::value(const SpaceKey& key, const char* field) const {
    return mData.DravinT.rowValue(rowOf(key), *mData.DravinT.def().fieldIndex(field));
}

double ComputeFixture::number(const SpaceKey& key, const char* field) const {
    const Value v = value(key, field);
    return v.isBlank() ? std::numeric_limits<double>::quiet_NaN() : v.toReal();
}

std::vector<SpaceKey> ComputeFixture::keys() const {
    std::vector<SpaceKey> result;
    const Table& d = mData.DravinT;
    for (int row = 0; row < d.recordCount(); ++row) {
        const Value n = d.rowValue(row, 2);
        result.push_back({d.rowValue(row, 0).toInteger(), d.rowValue(row, 1).toInteger(),
                          n.isBlank() ? std::nullopt : std::optional<int>(n.toInteger())});
    }
    return result;
}

}  // namespace dravin::test
