/*
 * Builds, once, the column layout of every tab that shows the space table: five grids in tab
 * order, each with a caption, a grid name and columns made by small helpers. The helpers fix a
 * column's look, its centring, which side its title sits on and whether it is read-only.
 * spaceGrids returns a reference to a function-local static, so all callers share one vector that
 * lives until the program ends.
 */
#include "study/spacegrids.h"

namespace dravin {
namespace {

using Look = GridColumn::Look;

// The floor, kind and owner lookup columns are editable, not centred and titled on the left; only
// their share differs from one grid to the next.
GridColumn floorColumn(double f) {
    return {"Name1Floor", "Οροφος", f, false, Look::Normal, false, true};
}
GridColumn kindColumn(double f) {
    return {"NameXoros", "Χώρος", f, false, Look::Normal, false, true};
}
GridColumn ownerColumn(double f) {
    return {"NameOwner", "Ιδιοκτήτης", f, false, Look::Normal, false, true};
}
// A plain column is centred, editable and of Normal look; titleLeft is the only thing a caller may
// change.
GridColumn plain(const char* field, const char* title, double f, bool titleLeft = false) {
    return {field, title, f, false, Look::Normal, true, titleLeft};
}
// Coefficient columns are read-only unless the caller passes false, as the XCoef5 column of the
// last grid does.
GridColumn coefficient(const char* field, const char* title, double f, bool readOnly = true) {
    return {field, title, f, readOnly, Look::Coefficient, true, false};
}
// Result columns are never read-only; only their look sets them apart from plain ones.
GridColumn result(const char* field, const char* title, double f, bool titleLeft = false) {
    return {field, title, f, false, Look::Result, true, titleLeft};
}

}  // namespace

const std::vector<SpaceGrid>& spaceGrids() {
    // Shares come to a little under the whole width: the first grid's nine give
    // 0.15+0.05+0.06+0.19+0.07+0.12+0.07+0.11+0.16 = 0.98. The last grid's AreaClear column is
    // brace-built, so it is read-only and takes the struct's defaults: Normal look, centred, title
    // not on the left.
    static const std::vector<SpaceGrid> grids = {
        {"Ονομασίες-Εμβαδά",
         "DBGrid1",
         {floorColumn(0.15), plain("Name2Floor", "Οροφ", 0.05, true),
          plain("NumberXoros", "Αρ. Χωρ.", 0.06, true), kindColumn(0.19),
          plain("NumberofRooms", "Αρ. Δωμ. ", 0.07), plain("AreaClear", "Καθ. Εμβαδό m2", 0.12),
          plain("Height", "Υψος m", 0.07), plain("VolumeClear", "Καθ. Ογκος m3", 0.11, true),
          ownerColumn(0.16)}},
        {"Επιφάνειες m2",
         "DBGrid3",
         {floorColumn(0.15), plain("Name2Floor", "*", 0.03), plain("NumberXoros", "*", 0.03),
          kindColumn(0.15), plain("AreaClear", "Καθ. Εμβ. m2", 0.11),
          coefficient("FCoef2", "Σ. Κοιν-1", 0.08), coefficient("XCoef3", "Σ. Κοιν-2", 0.08),
          result("AreaKoin", "Αναλογ. Κ.Χ", 0.11), result("AreaMikto", "Μικτό Εμβ m2", 0.11),
          ownerColumn(0.13)}},
        {"Ογκοι m3",
         "DBGrid2",
         {floorColumn(0.14), plain("Name2Floor", "*", 0.03), plain("NumberXoros", "*", 0.03),
          kindColumn(0.15), plain("AreaClear", "Καθ. Εμβ. m2", 0.10),
          result("AreaKoin", "Αναλογ. Κ.Χ. ", 0.10), result("AreaMikto", "Μικτό Εμβ. m2", 0.11),
          plain("VolumeClear", "Καθ. Ογκ. m3", 0.11), result("VolumeKoin", "Αναλογ. Κ.Χ", 0.10),
          result("VolumeMikto", "Μικτός Ογκ. m3", 0.11)}},
        {"Χιλιοστά ο/οο",
         "DBGrid4",
         {floorColumn(0.14), plain("Name2Floor", "*", 0.03), plain("NumberXoros", "*", 0.03),
          kindColumn(0.15), coefficient("AreaMikto", "Μικτό Εμβ. m2ς", 0.11),
          coefficient("FCoef1", "Σ.Α.Αξ-1", 0.07), coefficient("XCoef1", "Σ.Α.Αξ-2", 0.07),
          coefficient("XCoef2", "Σ.Α.Αξ-3", 0.07), plain("XCoef7", "Σ.Α.Αξ-4", 0.07),
          result("DravinOikopedo", "ο/οο Οικοπ.", 0.12),
          result("PartofOikopedo", "Ε Οικοπ m2", 0.12)}},
        {"Κοινόχρηστα-Ανελκυστήρας",
         "DBGrid5",
         {floorColumn(0.14),
          plain("Name2Floor", "*", 0.03),
          plain("NumberXoros", "*", 0.03),
          kindColumn(0.15),
          {"AreaClear", "Καθ. Εμβ. m2", 0.11, true},
          coefficient("AreaMikto", "Μικτό Εμβ. m2", 0.10),
          coefficient("XCoef4", "Σ. Κοιν-3", 0.08),
          coefficient("FCoef3", "Σ.Ασανσ-1", 0.08),
          coefficient("XCoef5", "Σ.Ασανσ-2", 0.08, false),
          result("PosostoDapanes1", "ο/οο Κοιν.", 0.09),
          result("PosostoDapanes2", "ο/οο Ανελκ.", 0.09, true)}},
    };
    return grids;
}

}  // namespace dravin
