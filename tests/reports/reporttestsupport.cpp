/*
 * Helpers shared by the report tests: an in-memory data source of string rows, lookups of the
 * texts and bands placed on paginated pages, and wrappers around the poppler command-line tools.
 * Helpers that fail report through ADD_FAILURE and return an empty value, so the calling test goes
 * on and is marked failed instead of stopping.
 */
#include "reporttestsupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>

#include "text/displayformat.h"

namespace dravin::test {

// fields gives the column names in order; a row may hold fewer cells than there are fields.
MemoryDataSource::MemoryDataSource(QStringList fields, std::vector<QStringList> rows)
    : mFields(std::move(fields)), mRows(std::move(rows)) {}

QString MemoryDataSource::text(int row, const QString& field,
                               const std::optional<QString>& picture) const {
    const qsizetype column = mFields.indexOf(field);
    // An unknown field, a row out of range or a row too short gives empty text, not an error.
    if (row < 0 || row >= rowCount() || column < 0 || column >= mRows[row].size()) {
        return {};
    }
    const QString& text = mRows[row][column];
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    // The picture applies only when the whole cell parses as a number; other text comes back
    // unchanged even when a picture is given.
    if (picture && isNumber) {
        return QString::fromStdString(formatNumber(value, picture->toStdString()));
    }
    return text;
}

// The pointers point into page.texts and stay valid only as long as the page does.
std::vector<const TextItem*> textsOf(const ReportPage& page, const QString& control) {
    std::vector<const TextItem*> found;
    for (const TextItem& item : page.texts) {
        if (item.control == control) {
            found.push_back(&item);
        }
    }
    return found;
}

const TextItem& onlyText(const ReportPage& page, const QString& control) {
    const auto found = textsOf(page, control);
    // With zero matches a static empty item is returned so the caller can go on; with several, the
    // first is returned after the failure is recorded.
    if (found.size() != 1) {
        ADD_FAILURE() << control.toStdString() << " printed " << found.size() << " times on page "
                      << page.number;
        static const TextItem none{};
        return found.empty() ? none : *found.front();
    }
    return *found.front();
}

std::vector<PlacedBand> bandsOf(const ReportPage& page, BandKind kind) {
    std::vector<PlacedBand> found;
    for (const PlacedBand& band : page.bands) {
        if (band.kind == kind) {
            found.push_back(band);
        }
    }
    return found;
}

// Collects the bands of the kind from every page, in page order.
std::vector<PlacedBand> allBands(const PageModel& model, BandKind kind) {
    std::vector<PlacedBand> found;
    for (const ReportPage& page : model.pages) {
        for (const PlacedBand& band : bandsOf(page, kind)) {
            found.push_back(band);
        }
    }
    return found;
}

// Output of a poppler tool; fails the test when the tool is missing or fails.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that fails to start, runs past 60 s, crashes or exits non-zero is recorded as a
    // failure with its standard error, and empty text is returned.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed (poppler-utils installed?): "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    // Output is decoded as UTF-8, matching the -enc UTF-8 that callers pass to pdftotext.
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Width × height in points of every page, from pdfinfo.
std::vector<QSizeF> pdfPageSizes(const QString& path) {
    // -f 1 -l 1000 makes pdfinfo print a size line for each of pages 1 to 1000; any later pages
    // are not listed.
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "1000", path});
    // Matches lines of the form "Page N size: W x H pts"; the sizes are returned in the order
    // pdfinfo prints them.
    static const QRegularExpression pageSize(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    std::vector<QSizeF> sizes;
    for (auto it = pageSize.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        sizes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

}  // namespace dravin::test
