#pragma once

#include "reports/layouts/tdravinreport00.h"

namespace dravin {

// The owners' summary ("Κατάσταση ιδιοκτητών") on A4 portrait, for the deed: under the
// tables' page header one block per owner (the owner's particulars, the spaces held with
// their per-mille shares, the sums), then the spaces without an owner, then the grand
// totals. The blocks are taken from the tables when the layout is made.
class TDravinReport06 : public TDravinReport00 {
public:
    TDravinReport06(TDravinDataT& data, const ReportOptions& options);
};

}  // namespace dravin
