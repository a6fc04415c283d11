/*
 * Measures text in millimetres as it would be set at TextMeasurer::kDotsPerInch. The metrics come
 * from a 1×1 image given that resolution. wrap splits text at its line breaks and wraps paragraphs
 * wider than the width with QTextLayout, noting when a word had to be broken.
 * pointSizeForTextHeight steps a font's size down until its height fits.
 */
#include "reports/engine/textmeasurer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace dravin {
namespace {

// Measuring requires a Qt GUI application object; otherwise this throws. The image serves only as
// the paint device that fixes the resolution.
QImage measuringDevice() {
    if (!QGuiApplication::instance()) {
        throw Error("Οι εκτυπώσεις σελιδοποιούνται μόνο όσο τρέχει το πρόγραμμα.");
    }
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = qRound(TextMeasurer::kDotsPerInch / 0.0254);
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    return device;
}

QString withPlainBreaks(QString text) {
    // "\r\n" is replaced first; otherwise it would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// Where a word may end a line without being broken: after a blank or a hyphen.
bool isCleanBreakAfter(QChar c) {
    // 0x00AD is the soft hyphen and 0x2010 is the Unicode hyphen.
    return c.isSpace() || c == u'-' || c == QChar(0x00AD) || c == QChar(0x2010);
}

}  // namespace

TextMeasurer::TextMeasurer() : mDevice(measuringDevice()) {}

double TextMeasurer::lineHeight(const QFont& font) const {
    return toMm(QFontMetricsF(font, &mDevice).lineSpacing());
}

double TextMeasurer::textHeight(const QFont& font) const {
    return toMm(QFontMetricsF(font, &mDevice).height());
}

double TextMeasurer::ascent(const QFont& font) const {
    return toMm(QFontMetricsF(font, &mDevice).ascent());
}

double TextMeasurer::width(const QString& text, const QFont& font) const {
    return toMm(QFontMetricsF(font, &mDevice).horizontalAdvance(text));
}

double TextMeasurer::visibleWidth(const QString& text, const QFont& font) const {
    qsizetype end = text.size();
    // Trailing blanks are dropped, so "abc   " measures as "abc".
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return width(text.first(end), font);
}

TextMeasurer::Wrapped TextMeasurer::wrap(const QString& text, const QFont& font,
                                         std::optional<double> wrapWidthMm) const {
    Wrapped out;
    // Empty text gives no lines at all, whereas "\n" gives two empty lines.
    if (text.isEmpty()) {
        return out;
    }
    const QStringList paragraphs = withPlainBreaks(text).split(u'\n');
    for (const QString& paragraph : paragraphs) {
        // Only paragraphs whose visible width is too great are wrapped, so trailing blanks never
        // cause wrapping.
        if (wrapWidthMm && visibleWidth(paragraph, font) > *wrapWidthMm) {
            wrapParagraph(paragraph, font, *wrapWidthMm, out);
        } else {
            out.lines << paragraph;
        }
    }
    return out;
}

double TextMeasurer::pointSizeForTextHeight(QFont font, double heightMm) const {
    font.setHintingPreference(QFont::PreferNoHinting);
    // Starts from the size rounded down to a tenth: 10.37 becomes 10.3.
    double size = std::floor(font.pointSizeF() * 10) / 10;
    for (int i = 0; i < 200 && size > 1; ++i) {
        font.setPointSizeF(size);
        const double height = textHeight(font);
        if (height <= heightMm + kHeightSlack) {
            break;
        }
        // The height grows with the size; aim just below and check again.
        size = std::max(1.0, std::min(size - 0.1, std::floor(size * heightMm / height * 10) / 10));
    }
    return size;
}

void TextMeasurer::wrapParagraph(const QString& paragraph, const QFont& font, double widthMm,
                                 Wrapped& out) const {
    QTextLayout layout(paragraph, font, &mDevice);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Every line gets the same width, converted to dots.
        line.setLineWidth(toDots(widthMm));
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (size_t i = 0; i < spans.size(); ++i) {
        QString piece = paragraph.mid(spans[i].first, spans[i].second);
        if (i + 1 < spans.size()) {
            const qsizetype next = spans[i + 1].first;
            // A word counts as broken when the character before the next line's start is not a
            // blank or a hyphen.
            if (next > 0 && !isCleanBreakAfter(paragraph.at(next - 1))) {
                out.brokeWord = true;
            }
            // Trailing blanks are cut from every line but the last, which keeps them.
            while (!piece.isEmpty() && piece.back().isSpace()) {
                piece.chop(1);
            }
        }
        out.lines << piece;
    }
}

}  // namespace dravin
