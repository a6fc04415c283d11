/*
 * Resolves, once, the space-table fields that the entry rules and computation passes use. Each
 * pass or rule can then work through these Field handles for every record without looking names up
 * again.
 */
#pragma once

#include "engine/table.h"

namespace dravin {

// The fields of a space table, resolved once: a pass touches them for every record.
struct SpaceFields {
    // Table::field throws EngineError for an unknown name, so this can only be built over a table
    // that has all of these fields.
    explicit SpaceFields(Table& t)
        : IDfloor(t.field("IDfloor")),
          IDXoros(t.field("IDXoros")),
          NumberXoros(t.field("NumberXoros")),
          Name2Floor(t.field("Name2Floor")),
          AreaClear(t.field("AreaClear")),
          AreaMikto(t.field("AreaMikto")),
          AreaKoin(t.field("AreaKoin")),
          Height(t.field("Height")),
          VolumeClear(t.field("VolumeClear")),
          VolumeMikto(t.field("VolumeMikto")),
          VolumeKoin(t.field("VolumeKoin")),
          DravinOikopedo(t.field("DravinOikopedo")),
          PartofOikopedo(t.field("PartofOikopedo")),
          PosostoDapanes1(t.field("PosostoDapanes1")),
          PosostoDapanes2(t.field("PosostoDapanes2")),
          PosostoDapanes3(t.field("PosostoDapanes3")),
          FCoef1(t.field("FCoef1")),
          FCoef2(t.field("FCoef2")),
          FCoef3(t.field("FCoef3")),
          XCoef1(t.field("XCoef1")),
          XCoef2(t.field("XCoef2")),
          XCoef3(t.field("XCoef3")),
          XCoef4(t.field("XCoef4")),
          XCoef5(t.field("XCoef5")),
          XCoef7(t.field("XCoef7")),
          XCoef8(t.field("XCoef8")) {}

    // IDfloor, IDXoros and NumberXoros are the values that RepeatFloor copies, along with the
    // floor abbreviation in Name2Floor.
    Field IDfloor, IDXoros, NumberXoros, Name2Floor;
    // VolumeClear is kept equal to AreaClear times Height, rounded to two decimals, by the entry
    // rules.
    Field AreaClear, AreaMikto, AreaKoin, Height, VolumeClear, VolumeMikto, VolumeKoin;
    // On the grand-total row, DravinOikopedo holds the study's total and PartofOikopedo the
    // matching plot part.
    Field DravinOikopedo, PartofOikopedo, PosostoDapanes1, PosostoDapanes2, PosostoDapanes3;
    Field FCoef1, FCoef2, FCoef3;
    // The floor and kind rules set XCoef7 and XCoef8 to 1 before the coefficients are applied.
    Field XCoef1, XCoef2, XCoef3, XCoef4, XCoef5, XCoef7, XCoef8;
};

}  // namespace dravin
