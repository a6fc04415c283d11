#pragma once

#include <vector>

#include "history/changecapture.h"

namespace dravin {

class TDravinDataT;

// What a step of the history did, which names it in the menu.
enum class StepKind {
    SpaceEdit,
    SpaceInsert,
    SpaceDelete,
    SpaceChanges,
    FloorRepetition,
    Import,
    Computation,
    ParameterInit,
    StudyFloors,
    StudyKinds,
    MasterFloors,
    MasterKinds,
    Owners,
    Names,
    PlotAndPerMille,
    Notes,
    GeneralData,
    StudyChanges,
};

// The name the menu gives the step, in lower case ("διαγραφή χώρου").
const char* stepName(StepKind kind) noexcept;

// The kind of a change no command named: told by the table and the records it touched.
StepKind kindOfChanges(const TDravinDataT& data, const std::vector<TableChanges>& changes);

}  // namespace dravin
