// ComputeAll on studies of 1,000 and 10,000 spaces against the floor: writing every
// record of the same study once in one SQLite transaction. Prints the ratios and the
// cost per space, which should stay flat as the study grows.

#include "benchstudy.h"
#include "computestudy.h"
#include "ratioreporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "compute/computation.h"
#include "compute/entryrules.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"

namespace {

using namespace dravin;
using bench::BenchStudy;

// Keeps one study per size for the whole run, built on the first request for that size.
// BM_ComputeAll and BM_WriteEveryRecordOnce of the same size therefore work on one study, and
// neither times its building. operator[] inserts an empty pointer for a new size, which the check
// below fills.
BenchStudy& study(int spaces) {
    static std::map<int, std::unique_ptr<BenchStudy>> studies;
    auto& s = studies[spaces];
    if (!s) {
        s = std::make_unique<BenchStudy>(spaces);
    }
    return *s;
}

void BM_ComputeAll(benchmark::State& state) {
    BenchStudy& s = study(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each iteration puts the spaces table back on its first record before computing, so every
        // run of ComputeAll starts from the same record.
        s.data.DravinT.first();
        ComputeAll(s.data, s.silent);
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak of the whole process in kilobytes on Linux, so it also covers studies
    // built by earlier benchmarks.
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // An iteration-invariant rate of spaces per second, inverted, gives seconds per space: 10,000
    // spaces at 200 ms an iteration show 20 µs.
    state.counters["us_per_space"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every record of the study written once, as a bare SQLite loop in one transaction.
void BM_WriteEveryRecordOnce(benchmark::State& state) {
    BenchStudy& s = study(static_cast<int>(state.range(0)));
    const auto path = s.data.DravinT.filePath();
    // The engine holds its file exclusively, so the spaces table is closed before the bare
    // connection opens the same file, and it is reopened at the end for the next benchmark.
    s.data.DravinT.close();
    sqlite3* db = bench::openBare(path);
    const auto def = dravinTableDef();
    const std::string sql = bench::fullRowUpdate(def);
    sqlite3_stmt* read = nullptr;
    // Column 0 is the rowid and columns 1 to n are the stored fields, which the loop binds to the
    // update's n field parameters and its last, rowid parameter.
    sqlite3_prepare_v2(db, "SELECT rowid, * FROM data", -1, &read, nullptr);
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &write, nullptr);
    const int n = static_cast<int>(def.fields.size());
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 1; c <= n; ++c) {
                sqlite3_bind_value(write, c, sqlite3_column_value(read, c));
            }
            sqlite3_bind_int64(write, n + 1, sqlite3_column_int64(read, 0));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        // Reset so the next iteration reads from the first row again.
        sqlite3_reset(read);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(db);
    s.data.DravinT.open();
}

BENCHMARK(BM_ComputeAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEveryRecordOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return dravin::bench::runWithRatios(argc, argv, [](const auto& r) {
        r.printRatio("BM_ComputeAll/1000", "BM_WriteEveryRecordOnce/1000",
                     "1000 spaces: ComputeAll / write every record once", 2);
        r.printRatio("BM_ComputeAll/10000", "BM_WriteEveryRecordOnce/10000",
                     "10000 spaces: ComputeAll / write every record once", 2);
    });
}
