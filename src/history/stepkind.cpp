/*
 * Names the history's steps for the menu and, for a step no command named, picks its kind from
 * what was captured. kindOfChanges gives a specific kind only when exactly one table changed,
 * recognising the table by its address among the data module's tables. Changes to the space table
 * and the general data table are further split by the records they touched.
 */
#include "history/stepkind.h"

#include <string>

#include "engine/table.h"
#include "study/tdravindatat.h"

namespace dravin {
namespace {

// The general data's fields that one dialog edits, by the start of their names.
StepKind kindOfGeneralData(const Table& general, const std::vector<RecordChange>& records) {
    // Each touched field falls into one of three groups by name prefix: Name, Notes, or anything
    // else, which counts toward the plot and per-mille group.
    const auto& fields = general.def().fields;
    bool names = false, plot = false, notes = false;
    for (const RecordChange& r : records) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // An inserted or deleted record has no image on one side, so every field of it counts
            // as changed.
            const bool differs = !r.before || !r.after || (*r.before)[i] != (*r.after)[i];
            if (!differs) {
                continue;
            }
            const std::string& name = fields[i].name;
            if (name.starts_with("Name")) {
                names = true;
            } else if (name.starts_with("Notes")) {
                notes = true;
            } else {
                plot = true;
            }
        }
    }
    // The bools add as 0 or 1. Exactly one group touched gives that group's kind; none, or
    // several, give the general kind. For example, editing a Name field and a Notes field together
    // gives 1 + 0 + 1 = 2.
    if (names + plot + notes != 1) {
        return StepKind::GeneralData;
    }
    return names ? StepKind::Names : plot ? StepKind::PlotAndPerMille : StepKind::Notes;
}

StepKind kindOfSpaces(const std::vector<RecordChange>& records) {
    // Zero records or several make a general space change. A single record is an insert when it
    // has no image before, and a delete when it has none after.
    if (records.size() != 1) {
        return StepKind::SpaceChanges;
    }
    const RecordChange& r = records.front();
    return !r.before  ? StepKind::SpaceInsert
           : !r.after ? StepKind::SpaceDelete
                      : StepKind::SpaceEdit;
}

}  // namespace

const char* stepName(StepKind kind) noexcept {
    switch (kind) {
        case StepKind::SpaceEdit:
            return "αλλαγή χώρου";
        case StepKind::SpaceInsert:
            return "προσθήκη χώρου";
        case StepKind::SpaceDelete:
            return "διαγραφή χώρου";
        case StepKind::SpaceChanges:
            return "αλλαγή χώρων";
        case StepKind::FloorRepetition:
            return "επανάληψη ορόφου";
        case StepKind::Import:
            return "εισαγωγή δεδομένων από winΒΕΡΟΚ";
        case StepKind::Computation:
            return "υπολογισμοί χιλιοστών";
        case StepKind::ParameterInit:
            return "αρχικοποίηση παραμέτρων";
        case StepKind::StudyFloors:
            return "αλλαγή παραμέτρων ανά όροφο της οικοδομής";
        case StepKind::StudyKinds:
            return "αλλαγή παραμέτρων με είδος χώρου της οικοδομής";
        case StepKind::MasterFloors:
            return "αλλαγή παραμέτρων ανά όροφο του προγράμματος";
        case StepKind::MasterKinds:
            return "αλλαγή παραμέτρων με είδος χώρου του προγράμματος";
        case StepKind::Owners:
            return "αλλαγή στη λίστα ιδιοκτητών";
        case StepKind::Names:
            return "αλλαγή ονομασιών";
        case StepKind::PlotAndPerMille:
            return "αλλαγή εμβαδού οικοπέδου και χιλιοστών";
        case StepKind::Notes:
            return "αλλαγή σημειώσεων";
        case StepKind::GeneralData:
            return "αλλαγή γενικών στοιχείων";
        case StepKind::StudyChanges:
            return "αλλαγές στη μελέτη";
    }
    // Reached only for a value outside the listed enumerators; it falls back to the same name as
    // StudyChanges.
    return "αλλαγές στη μελέτη";
}

StepKind kindOfChanges(const TDravinDataT& data, const std::vector<TableChanges>& changes) {
    // Changes spread over several tables, or over none, cannot be told apart by table.
    if (changes.size() != 1) {
        return StepKind::StudyChanges;
    }
    const Table* t = changes.front().table;
    const auto& records = changes.front().records;
    if (t == &data.DravinT) {
        return kindOfSpaces(records);
    }
    if (t == &data.GenDataT) {
        return kindOfGeneralData(*t, records);
    }
    if (t == &data.OwnersT) {
        return StepKind::Owners;
    }
    if (t == &data.FloorT) {
        return StepKind::StudyFloors;
    }
    if (t == &data.XorosT) {
        return StepKind::StudyKinds;
    }
    if (t == &data.FloorTo) {
        return StepKind::MasterFloors;
    }
    if (t == &data.XorosTo) {
        return StepKind::MasterKinds;
    }
    return StepKind::StudyChanges;
}

}  // namespace dravin
