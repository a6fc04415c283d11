/*
 * Paints a paged PageModel whose coordinates are in millimetres. It can paint onto a printer or
 * PDF through print and writePdf, or onto raster images through pageImage and pageImages. Every
 * path goes through paintPage, which multiplies model coordinates by a dots-per-millimetre factor.
 * print sets the paper, shifts the painter so that model coordinates count from the paper's
 * corner, and then paints each page with a newPage call between pages.
 */
#include "reports/engine/reportrenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "reports/engine/textmeasurer.h"

namespace dravin {
namespace {

constexpr double kMmPerInch = 25.4;

// Multiplies all four coordinates by f, turning millimetres into device dots.
QRectF scaled(const QRectF& r, double f) {
    return QRectF(r.left() * f, r.top() * f, r.width() * f, r.height() * f);
}

// The clip is set or cleared for each item, so one item's clip never carries over to the next.
void setClip(QPainter& painter, const std::optional<QRectF>& clip, double f) {
    if (clip) {
        painter.setClipRect(scaled(*clip, f));
    } else {
        painter.setClipping(false);
    }
}

// The message counts pages from 1, so index 0 is reported as page 1.
void checkPage(const PageModel& model, int pageIndex) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(model.pages.size())) {
        throw RangeError("Η εκτύπωση δεν έχει σελίδα " + std::to_string(pageIndex + 1) + ".");
    }
}

}  // namespace

void ReportRenderer::paintPage(QPainter& painter, int pageIndex, double dotsPerMm) const {
    checkPage(mModel, pageIndex);
    const ReportPage& page = mModel.pages[pageIndex];
    const double f = dotsPerMm;
    // Fonts are sized in points by the device's own resolution; scale them to ours.
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    // When the device's resolution matches the painting resolution (the image from pageImage, for
    // instance), fontScale is 1. A device that reports no resolution also gets 1.
    const double fontScale = deviceDpi > 0 ? f * kMmPerInch / deviceDpi : 1.0;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const LineItem& item : page.lines) {
        // A line is at least one dot wide, so hairlines stay visible at coarse resolutions.
        QPen pen(Qt::black, std::max(item.width * f, 1.0));
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        setClip(painter, item.clip, f);
        painter.drawLine(QLineF(item.line.p1() * f, item.line.p2() * f));
    }
    // Text is drawn at the resolution it was measured at and scaled down, so that
    // glyphs stand where the model put them at any resolution: at a coarse one, whole
    // pixel advances would otherwise add up along a line and push it past its box.
    constexpr double kTextDotsPerMm = TextMeasurer::kDotsPerInch / kMmPerInch;
    // For writePdf, f equals kTextDotsPerMm, so textScale is 1 and text is drawn unscaled.
    const double textScale = f / kTextDotsPerMm;
    for (const TextItem& item : page.texts) {
        QFont font = item.font;
        // Dividing by textScale offsets the painter.scale below, so glyphs end up the size
        // fontScale gives them.
        font.setPointSizeF(font.pointSizeF() * fontScale / textScale);
        painter.setFont(font);
        painter.setPen(item.color);
        setClip(painter, item.clip, f);
        painter.save();
        painter.scale(textScale, textScale);
        for (const TextLine& line : item.lines) {
            // The baseline is the line's top plus the item's ascent. Both are in
            // measuring-resolution dots because the painter is scaled.
            painter.drawText(QPointF(line.rect.left() * kTextDotsPerMm,
                                     (line.rect.top() + item.ascent) * kTextDotsPerMm),
                             line.text);
        }
        // This restore undoes only the scale. The outer save and restore put back the hints, clip,
        // pen and font.
        painter.restore();
    }
    painter.restore();
}

void ReportRenderer::print(QPagedPaintDevice& device) const {
    const QPageLayout layout = mModel.pageLayout();
    if (!device.setPageLayout(layout)) {
        // A printer may keep margins of its own; the paper is what matters.
        device.setPageSize(layout.pageSize());
        device.setPageOrientation(layout.orientation());
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        throw IoError("Η εκτύπωση δεν μπόρεσε να σταλεί στον εκτυπωτή ή στο αρχείο.");
    }
    // The X resolution is used for both axes.
    const double dotsPerMm = device.logicalDpiX() / kMmPerInch;
    const QRectF paintRect = device.pageLayout().paintRect(QPageLayout::Millimeter);
    // The device's origin sits at its paint rect, inside any printer margins. Shifting back by
    // that rect's top-left corner puts the model's origin at the paper's corner.
    painter.translate(-paintRect.left() * dotsPerMm, -paintRect.top() * dotsPerMm);
    for (int i = 0; i < pageCount(); ++i) {
        // Every page after the first needs newPage. The painter is ended before the throw so the
        // device is not left open.
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw IoError("Η εκτύπωση δεν μπόρεσε να ξεκινήσει τη σελίδα " + std::to_string(i + 1) +
                          ".");
        }
        paintPage(painter, i, dotsPerMm);
    }
    if (!painter.end()) {
        throw IoError("Η εκτύπωση δεν μπόρεσε να ολοκληρωθεί στον εκτυπωτή ή στο αρχείο.");
    }
}

void ReportRenderer::writePdf(const QString& path, const QString& title) const {
    QPdfWriter writer(path);
    // Writing at the measuring resolution makes textScale 1 in paintPage.
    writer.setResolution(TextMeasurer::kDotsPerInch);
    writer.setCreator(QStringLiteral("dravin"));
    writer.setTitle(title);
    try {
        print(writer);
    } catch (const IoError&) {
        throw IoError("Το αρχείο PDF " + path.toStdString() + " δεν μπόρεσε να γραφτεί.");
    }
}

QImage ReportRenderer::pageImage(int pageIndex, double dotsPerInch) const {
    checkPage(mModel, pageIndex);
    // The negated test also rejects NaN.
    if (!(dotsPerInch >= 1 && dotsPerInch <= 1200)) {
        throw RangeError(
            "Η ανάλυση της εικόνας σελίδας πρέπει να είναι από 1 έως 1200 κουκκίδες "
            "ανά ίντσα.");
    }
    const double dotsPerMm = dotsPerInch / kMmPerInch;
    // Each side is rounded and kept at one pixel or more.
    const QSize size(std::max(1, qRound(mModel.paperSize.width() * dotsPerMm)),
                     std::max(1, qRound(mModel.paperSize.height() * dotsPerMm)));
    QImage image(size, QImage::Format_RGB32);
    // A null image means the pixels could not be allocated.
    if (image.isNull()) {
        throw Error("Δεν υπάρχει αρκετή μνήμη για εικόνα σελίδας με " +
                    std::to_string(qRound(dotsPerInch)) + " κουκκίδες ανά ίντσα.");
    }
    // Setting the image's resolution makes its logical DPI match the painting resolution, so
    // fontScale comes out as 1. For example, 300 dpi gives 11811 dots per metre.
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage's pixels are not cleared, so the page is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, pageIndex, dotsPerMm);
    return image;
}

// Any page that fails throws, and the images already made are lost.
std::vector<QImage> ReportRenderer::pageImages(double dotsPerInch) const {
    std::vector<QImage> images;
    images.reserve(mModel.pages.size());
    for (int i = 0; i < pageCount(); ++i) {
        images.push_back(pageImage(i, dotsPerInch));
    }
    return images;
}

}  // namespace dravin
