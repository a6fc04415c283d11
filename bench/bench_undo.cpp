// Undo and redo of a computation of 1,000 and 10,000 spaces: every computed field and the
// total rows put back through the engine in one transaction. Reports the memory the
// computation's step holds.

#include "computestudy.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "compute/computation.h"
#include "history/history.h"

namespace {

using namespace dravin;
using bench::BenchStudy;

struct UndoStudy {
    BenchStudy study;
    History history;
    explicit UndoStudy(int spaces) : study(spaces), history(study.data) {
        study.data.DravinT.first();
        ComputeAll(study.data, study.silent);
        history.closeStep();
    }
    // A computation that changes every space: each floor's value coefficient rises first
    // (it never returns to a value an undone computation left).
    void computeAfresh() {
        Table& floors = study.data.FloorT;
        for (floors.first(); !floors.eof(); floors.next()) {
            floors.edit();
            const double coef = floors.field("Coef1").asFloat();
            floors.field("Coef1").setFloat(coef + 0.01);
            floors.post();
        }
        history.closeStep();
        history.nameStep(StepKind::Computation);
        study.data.DravinT.first();
        ComputeAll(study.data, study.silent);
        history.closeStep();
    }
};

UndoStudy& study(int spaces) {
    static std::map<int, std::unique_ptr<UndoStudy>> studies;
    auto& s = studies[spaces];
    if (!s) {
        s = std::make_unique<UndoStudy>(spaces);
    }
    return *s;
}

void BM_UndoComputation(benchmark::State& state) {
    UndoStudy& s = study(static_cast<int>(state.range(0)));
    std::size_t stepBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.computeAfresh();
        stepBytes = s.history.step(s.history.position() - 1).bytes();
        state.ResumeTiming();
        s.history.undo();
    }
    state.counters["step_MB"] = static_cast<double>(stepBytes) / (1024.0 * 1024.0);
    state.counters["step_bytes_per_space"] =
        static_cast<double>(stepBytes) / static_cast<double>(state.range(0));
}

void BM_RedoComputation(benchmark::State& state) {
    UndoStudy& s = study(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.computeAfresh();
        s.history.undo();
        state.ResumeTiming();
        s.history.redo();
    }
}

BENCHMARK(BM_UndoComputation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoComputation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
