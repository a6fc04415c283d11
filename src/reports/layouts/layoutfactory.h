#pragma once

#include <memory>

#include "reports/layouts/reportoptions.h"
#include "reports/layouts/tdravinreport00.h"

namespace dravin {

class TDravinDataT;

// The layout that prints the variant code (0–13); other codes are a range error.
std::unique_ptr<TDravinReport00> createReportLayout(TDravinDataT& data, int variantCode,
                                                    const ReportOptions& options);

}  // namespace dravin
