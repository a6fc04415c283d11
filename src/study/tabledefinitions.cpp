/*
 * Defines the fields, keys and lookups of the five study tables through small field builders. It
 * also checks a table's rows against their field definitions. Area, volume and height fields carry
 * an upper bound and a unit. requireBuildingMeasures names the record of a refused value by its
 * key, or by its place for the keyless general data table.
 */
#include "study/tabledefinitions.h"

#include <string>

#include "engine/typedvalue.h"
#include "text/cp1253.h"

namespace dravin {
namespace {

// Integer and real fields have size 0, are right-aligned and carry no bound.
FieldDef integer(const char* name, const char* format = "") {
    return {name, FieldType::Integer, 0, format, Alignment::Right, std::nullopt};
}
FieldDef real(const char* name, const char* format = "") {
    return {name, FieldType::Float, 0, format, Alignment::Right, std::nullopt};
}
// No building reaches these: 10⁷ m² or m³, 10³ m of height.
constexpr double kMostArea = 1e7;
constexpr double kMostVolume = 1e7;
constexpr double kMostHeight = 1e3;

// Only fields built through area, volume or height carry a MeasureBounds: AreaClear, VolumeClear,
// both Height fields and AreaOikopedo. AreaMikto and the other reals have none.
FieldDef measured(FieldDef f, double most, const char* unit) {
    f.measure = MeasureBounds{most, unit};
    return f;
}
FieldDef area(const char* name, const char* format) {
    return measured(real(name, format), kMostArea, "m²");
}
FieldDef volume(const char* name, const char* format) {
    return measured(real(name, format), kMostVolume, "m³");
}
FieldDef height(const char* name, const char* format) {
    return measured(real(name, format), kMostHeight, "m");
}
FieldDef alpha(const char* name, int size) {
    return {name, FieldType::Alpha, size, "", Alignment::Left, std::nullopt};
}
// Memo fields have size 0. Their type defaults to Memo, and Notes1 of the general data table
// passes FormattedMemo.
FieldDef memo(const char* name, FieldType type = FieldType::Memo) {
    return {name, type, 0, "", Alignment::Left, std::nullopt};
}

}  // namespace

TableDef floorTableDef() {
    TableDef d;
    d.fields = {integer("IDFloor"),     alpha("Name1", 16),     alpha("Name2", 3),
                real("Coef1", "#0.00"), real("Coef2", "#0.00"), real("Coef3", "#0.00"),
                real("Coef4", "#0.00"), real("Coef5", "#0.00"), real("Area"),
                real("AreaKoin"),       height("Height", "#0.00")};
    d.primaryKey = {"IDFloor"};
    d.primaryIndexName = "FloorTIndex3";
    return d;
}

TableDef xorosTableDef() {
    TableDef d;
    d.fields = {integer("IDXoros"),     alpha("Name", 30),      real("Coef1", "#0.00"),
                real("Coef2", "#0.00"), real("Coef3", "#0.00"), real("Coef4", "#0.00"),
                real("Coef5", "#0.00"), real("Coef6", "#0.00"), real("Coef7", "#0.00"),
                real("Coef8", "#0.00"), integer("FloorID"),     alpha("FloorName1", 16),
                alpha("FloorName2", 3), integer("Number"),      integer("RoomNumbers"),
                real("Area"),           real("Volume")};
    d.primaryKey = {"IDXoros"};
    d.primaryIndexName = "XorosToIndex1";
    return d;
}

TableDef ownersTableDef() {
    TableDef d;
    // Built on its own to get centred text with the 00000 format. It is placed after Name, which
    // also leads the primary key.
    FieldDef id = integer("ID", "00000");
    id.alignment = Alignment::Center;
    d.fields = {alpha("Name", 40),    id,
                alpha("Address", 80), alpha("AFM", 16),
                alpha("DOY", 30),     alpha("Tel1", 20),
                alpha("Tel2", 20)};
    d.primaryKey = {"Name", "ID"};
    d.primaryIndexName = "OwnersTIndex2";
    return d;
}

TableDef dravinTableDef() {
    TableDef d;
    d.fields = {
        integer("IDfloor"),
        integer("IDXoros"),
        integer("NumberXoros"),
        alpha("Name2Floor", 3),
        integer("NumberofRooms", "##"),
        area("AreaClear", "###0.00"),
        real("AreaMikto", "###0.00"),
        real("AreaKoin", "###0.00"),
        height("Height", "#0.00"),
        volume("VolumeClear", "####0.00"),
        real("VolumeMikto", "####0.00"),
        real("VolumeKoin", "####0.00"),
        real("DravinOikopedo", "###0.00  "),
        real("PartofOikopedo", "###0.00"),
        real("PosostoDapanes1", "####.00"),
        real("PosostoDapanes2", "####.00"),
        real("PosostoDapanes3", "####.00"),
        integer("IDowner"),
        real("FCoef1", "#0.00"),
        real("FCoef2", "#0.00"),
        real("FCoef3", "#0.00"),
        real("FCoef4", "#0.00"),
        real("FCoef5", "#0.00"),
        real("XCoef1", "#0.00"),
        real("XCoef2", "#0.00"),
        real("XCoef3", "#0.00"),
        real("XCoef4", "#0.00"),
        real("XCoef5", "#0.00"),
        real("XCoef6", "#0.00"),
        real("XCoef7", "#0.00"),
        real("XCoef8", "#0.00"),
    };
    // recordKey joins the three key fields as 1/10/2. In the lookups, the sizes 16, 30 and 40
    // equal the alpha sizes of Name1 in the floor table, Name in the kind table and Name in the
    // owners table. The last numbers match the declared order: IDowner is entry 17 of the fields,
    // and two lookups come before it, so it stands at 19 and NameOwner at 20.
    d.primaryKey = {"IDFloor", "IDXoros", "NumberXoros"};
    d.primaryIndexName = "DravinTIndex1";
    // Declared order: IDfloor, IDXoros, NumberXoros, Name1Floor, Name2Floor, NameXoros, ...,
    // IDowner, NameOwner, FCoef1 ...
    d.lookups = {
        {"Name1Floor", "IDfloor", "FloorT", "IDFloor", "Name1", 16, 3},
        {"NameXoros", "IDXoros", "XorosT", "IDXoros", "Name", 30, 5},
        {"NameOwner", "IDowner", "OwnersT", "ID", "Name", 40, 20},
    };
    return d;
}

// No primary key is set, so recordKey names this table's records by their place.
TableDef genDataTableDef() {
    TableDef d;
    d.fields = {alpha("Name1", 80),
                alpha("Name2", 80),
                alpha("Name3", 80),
                alpha("Name4", 80),
                alpha("Name5", 80),
                alpha("Name7", 80),
                alpha("Name6", 80),
                alpha("Name8", 80),
                alpha("Name9", 80),
                alpha("Name10", 80),
                area("AreaOikopedo", "####0.000"),
                real("DravinTotal", "####0.000"),
                real("Dravinmelontika", "####0.000"),
                memo("Notes1", FieldType::FormattedMemo),
                memo("Notes2"),
                memo("Notes3")};
    return d;
}

namespace {

// "1/10/2" for a space; the place among the records for a table without a key.
std::string recordKey(const TableDef& def, const std::vector<Value>& row, size_t place) {
    // Places count from 1: the first row is 1.
    if (def.primaryKey.empty()) {
        return std::to_string(place + 1);
    }
    std::string key;
    // fieldIndex is dereferenced without a check, so every key name must be a field of the
    // definition. Text is decoded from code page 1253, a blank gives an empty part and any other
    // value gives its integer. An owner row with name A and ID 5 gives A/5; with a blank name it
    // gives /5.
    for (const std::string& name : def.primaryKey) {
        const Value& v = row[static_cast<size_t>(*def.fieldIndex(name))];
        key += key.empty() ? "" : "/";
        key += v.isText() ? cp1253::decode(v.textBytes())
               : v.isBlank() ? std::string()
                             : std::to_string(v.toInteger());
    }
    return key;
}

}  // namespace

void requireBuildingMeasures(const TableDef& def, const std::vector<std::vector<Value>>& rows,
                             std::string_view source) {
    // Only a table whose key has three fields gets the kind index; among these tables that is the
    // space table. For any other table no row is skipped.
    const auto kind = def.primaryKey.size() == 3 ? def.fieldIndex("IDXoros") : std::nullopt;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<Value>& row = rows[r];
        // Rows whose IDXoros is kFloorTotalXoros or more are not checked at all.
        if (kind && row[static_cast<size_t>(*kind)].toInteger() >= kFloorTotalXoros) {
            continue;
        }
        // The loop is bounded by both the definition and the row, so a short row is checked only
        // as far as it reaches.
        for (size_t i = 0; i < def.fields.size() && i < row.size(); ++i) {
            // requireTypedValue is reached only for a value already refused, so the key text is
            // built only then. The context reads "Στην εγγραφή 1/10/2", then a space and the
            // source, or nothing more when the source is empty.
            if (!typedValueAllowed(def.fields[i], row[i])) {
                requireTypedValue(def.fields[i], row[i],
                                  "Στην εγγραφή " + recordKey(def, row, r) +
                                      (source.empty() ? "" : " " + std::string(source)));
            }
        }
    }
}

}  // namespace dravin
