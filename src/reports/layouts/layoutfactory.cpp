/*
 * Picks the concrete layout class for a variant code. groupOfCode rejects codes outside 0–13 and
 * sorts the rest into groups of four, and each group gets its own report class, built over the
 * study data and the options given.
 */
#include "reports/layouts/layoutfactory.h"

#include "reports/layouts/tdravinreport01.h"
#include "reports/layouts/tdravinreport02.h"
#include "reports/layouts/tdravinreport04.h"
#include "reports/layouts/tdravinreport05.h"

namespace dravin {

std::unique_ptr<TDravinReport00> createReportLayout(TDravinDataT& data, int variantCode,
                                                    const ReportOptions& options) {
    // Codes 0–3 are Short, 4–7 Expanded, 8–11 FullLarge and 12–13 FullA4; for example code 9 gives
    // 9 / 4 = 2, FullLarge.
    switch (groupOfCode(variantCode)) {
        case LayoutGroup::Short:
            return std::make_unique<TDravinReport01>(data, variantCode, options);
        case LayoutGroup::Expanded:
            return std::make_unique<TDravinReport02>(data, variantCode, options);
        case LayoutGroup::FullLarge:
            return std::make_unique<TDravinReport05>(data, variantCode, options);
        case LayoutGroup::FullA4:
        case LayoutGroup::Owners:
            break;
    }
    // groupOfCode never yields Owners for a code it accepts, so only FullA4 (codes 12 and 13)
    // reaches this return.
    return std::make_unique<TDravinReport04>(data, variantCode, options);
}

}  // namespace dravin
