// The full large table (A3 landscape, floor totals printed) of a 1,000-space study:
// generating its pages, and generating them and writing the PDF. Prints the time per
// page, which should stay well under what a printer takes to print one.

#include "computedstudy.h"
#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>

#include "reports/engine/reportrenderer.h"
#include "reports/layouts/layoutfactory.h"
#include "reports/layouts/tdravinreport00.h"

namespace {

using namespace dravin;

constexpr int kSpaces = 1000;
constexpr int kFullLargeWithFloorTotals = 9;

bench::ComputedStudy& study() {
    static bench::ComputedStudy s(kSpaces, "dravin-bench-report");
    return s;
}

void perPage(benchmark::State& state, int pages) {
    state.counters["pages"] = pages;
    // Printed in seconds with an SI prefix: "3.3m" is 3.3 ms a page.
    state.counters["seconds_per_page"] = benchmark::Counter(
        pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GeneratePages(benchmark::State& state) {
    bench::ComputedStudy& s = study();
    auto layout = createReportLayout(s.data, kFullLargeWithFloorTotals, ReportOptions{});
    int pages = 0;
    for (auto _ : state) {
        pages = static_cast<int>(layout->generate().pages.size());
    }
    perPage(state, pages);
}

void BM_GenerateAndWritePdf(benchmark::State& state) {
    bench::ComputedStudy& s = study();
    const QString pdf = QString::fromStdString((s.dir / "table.pdf").string());
    int pages = 0;
    for (auto _ : state) {
        auto layout = createReportLayout(s.data, kFullLargeWithFloorTotals, ReportOptions{});
        const ReportRenderer renderer(layout->generate());
        renderer.writePdf(pdf);
        pages = renderer.pageCount();
    }
    perPage(state, pages);
}

BENCHMARK(BM_GeneratePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAndWritePdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return dravin::bench::runWithRatios(argc, argv, [](const auto& r) {
        r.printRatio("BM_GenerateAndWritePdf", "BM_GeneratePages",
                     "Full large table of 1000 spaces: PDF / pages alone", 3);
    });
}
