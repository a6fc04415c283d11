/*
 * Builds the per-floor parameter dialog by handing ParamDialog a spec. The spec holds the title,
 * the help topic, the FloorTo and FloorT members of TDravinDataT, and seven columns, each given as
 * field name, heading and a number. The class itself adds only its object name.
 */
#include "ui/dialogs/tdravinparam1.h"

#include "study/tdravindatat.h"

namespace dravin {
namespace {

const ParamDialogSpec kFloors{"Παράμετροι ανά όροφο",
                              "Parameters_02",
                              &TDravinDataT::FloorTo,
                              &TDravinDataT::FloorT,
                              {{{"IDFloor", "No#", 8},
                                {"Name1", "Ονομασία", 21},
                                {"Name2", "Συντ/ση", 10},
                                {"Coef1", "Σ. Αντ. Αξίας-1", 16},
                                {"Coef2", "Σ. Κοινοχρ-1", 16},
                                {"Coef3", "Σ. Ασανσέρ-1", 16},
                                {"Height", "Υψος[m]", 10}}}};

}  // namespace

TDravinParam1::TDravinParam1(QWidget* owner, TDravinDataT& data)
    : ParamDialog(owner, data, kFloors) {
    setObjectName("TDravinParam1");
}

}  // namespace dravin
