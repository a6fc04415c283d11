/*
 * Describes the paper a report prints on: A4, A3 or a custom size in millimetres, an orientation
 * and margins. The factories set the paper and orientation, and the setters check or clamp what
 * they are given. pageSize gives the paper upright, paperSize turns it for landscape, and
 * printableRect takes the margins off that turned size.
 */
#include "reports/engine/pagesetup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/errors.h"

namespace dravin {
namespace {

// Negative, zero, NaN and infinite values all become 0, so a margin of -3 mm prints as no margin.
double nonNegative(double v) noexcept {
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

}  // namespace

PageSetup PageSetup::a4(QPageLayout::Orientation orientation) {
    PageSetup p;
    p.mPaper = Paper::A4;
    p.mOrientation = orientation;
    return p;
}

PageSetup PageSetup::a3(QPageLayout::Orientation orientation) {
    PageSetup p;
    p.mPaper = Paper::A3;
    p.mOrientation = orientation;
    return p;
}

PageSetup PageSetup::custom(double widthMm, double lengthMm, QPageLayout::Orientation orientation) {
    PageSetup p;
    p.setCustomSize(widthMm, lengthMm);
    p.mOrientation = orientation;
    return p;
}

void PageSetup::setCustomSize(double widthMm, double lengthMm) {
    // The negated test also rejects NaN, because every comparison with NaN is false. The paper
    // becomes Custom only after the check passes, so a throw leaves the setup as it was.
    if (!(std::isfinite(widthMm) && std::isfinite(lengthMm) && widthMm > 0 && lengthMm > 0)) {
        throw RangeError(
            "Το πλάτος και το μήκος της σελίδας πρέπει να είναι πάνω από μηδέν "
            "χιλιοστά (δόθηκαν " +
            std::to_string(widthMm) + " × " + std::to_string(lengthMm) + ").");
    }
    mPaper = Paper::Custom;
    mCustomSize = QSizeF(widthMm, lengthMm);
}

void PageSetup::setMargins(const QMarginsF& marginsMm) {
    mMargins = QMarginsF(nonNegative(marginsMm.left()), nonNegative(marginsMm.top()),
                         nonNegative(marginsMm.right()), nonNegative(marginsMm.bottom()));
}

// The arguments come as top, bottom, left, right, but QMarginsF takes left, top, right, bottom, so
// they are put in that order here.
void PageSetup::setMargins(double top, double bottom, double left, double right) {
    setMargins(QMarginsF(left, top, right, bottom));
}

QPageSize PageSetup::pageSize() const {
    switch (mPaper) {
        case Paper::A4:
            return QPageSize(QPageSize::A4);
        case Paper::A3:
            return QPageSize(QPageSize::A3);
        case Paper::Custom:
            break;
    }
    // Custom is reached through the break. ExactMatch keeps the size as given instead of letting
    // QPageSize snap it to a nearby standard size.
    return QPageSize(mCustomSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QSizeF PageSetup::paperSize() const {
    const QSizeF upright = pageSize().size(QPageSize::Millimeter);
    // A landscape A4 page of 210 × 297 mm becomes 297 × 210.
    return mOrientation == QPageLayout::Landscape ? upright.transposed() : upright;
}

QRectF PageSetup::printableRect() const {
    const QSizeF paper = paperSize();
    // The result is clamped at zero: margins of 120 mm each side on a 210 mm width give a width of
    // 0, not -30.
    const double width = std::max(0.0, paper.width() - mMargins.left() - mMargins.right());
    const double height = std::max(0.0, paper.height() - mMargins.top() - mMargins.bottom());
    return QRectF(mMargins.left(), mMargins.top(), width, height);
}

}  // namespace dravin
