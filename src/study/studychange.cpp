/*
 * Silences the views of the floor, kind and space tables and groups their writes for one command;
 * commit writes the spaces, then the kinds, then the floors.
 */
#include "study/studychange.h"

#include "study/tdravindatat.h"

namespace dravin {

StudyChange::StudyChange(TDravinDataT& data)
    : mFloorWrites(data.FloorT),
      mKindWrites(data.XorosT),
      mSpaceWrites(data.DravinT),
      mFloorViews(data.FloorT),
      mKindViews(data.XorosT),
      mSpaceViews(data.DravinT) {}

void StudyChange::commit() {
    mSpaceWrites.commit();
    mKindWrites.commit();
    mFloorWrites.commit();
}

}  // namespace dravin
