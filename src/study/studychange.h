#pragma once

#include "engine/displaysuspension.h"
#include "engine/tablewritegroup.h"

namespace dravin {

class TDravinDataT;

// A command that changes many records of the study's floors, kinds and spaces: their
// views are silenced and their writes grouped for its length. commit() writes them
// while the views are still silent; left without it, what was posted is kept.
class StudyChange {
public:
    explicit StudyChange(TDravinDataT& data);
    StudyChange(const StudyChange&) = delete;
    StudyChange& operator=(const StudyChange&) = delete;

    // The spaces first, then the kinds and the floors; the first refusal is thrown.
    void commit();

private:
    TableWriteGroup mFloorWrites;
    TableWriteGroup mKindWrites;
    TableWriteGroup mSpaceWrites;
    DisplaySuspension mFloorViews;
    DisplaySuspension mKindViews;
    DisplaySuspension mSpaceViews;
};

}  // namespace dravin
