// The table of a computed 10,000-space study written as a workbook: the three sheets,
// every space with an owner of its own. The goal is under one second.

#include "computedstudy.h"

#include <benchmark/benchmark.h>

#include <filesystem>

#include "reports/workbook/tableworkbook.h"

namespace {

using namespace dravin;

constexpr int kSpaces = 10000;

bench::ComputedStudy& study() {
    static bench::ComputedStudy s(kSpaces, "dravin-bench-xlsx");
    return s;
}

void BM_WriteWorkbook(benchmark::State& state) {
    bench::ComputedStudy& s = study();
    const std::filesystem::path book = s.dir / "table.xlsx";
    for (auto _ : state) {
        writeTableWorkbook(s.data, book);
    }
    state.counters["spaces"] = kSpaces;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(book));
}

BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
