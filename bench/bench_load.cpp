// Loading an exchange file of 100,000 spaces (with 20 floors, 3 kinds and 10,000 owners) into
// a fresh study as `dravin-cli load` does, against a bare SQLite loop that inserts the same
// 100,000 spaces into a table of the same columns in one transaction with one prepared
// statement; and, to tell where the rest goes, reading the file alone. Prints the ratio and
// the peak memory of the load.

#include "benchstudy.h"
#include "ratioreporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/feedback.h"
#include "engine/tableschema.h"
#include "session/studysession.h"
#include "study/exchangefile.h"
#include "study/exchangereader.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "text/cp1253.h"

namespace {

namespace fs = std::filesystem;
using namespace dravin;

// Spaces per floor come to 100,000 / 20 = 5,000, and each owner gets ten spaces.
constexpr int kSpaces = 100'000;
constexpr int kFloors = 20;
constexpr int kOwners = kSpaces / 10;

// Greek text is stored as cp1253 bytes, not as UTF-8 text.
Value greek(const std::string& utf8) {
    return Value::bytes(cp1253::encode(utf8));
}

// Two decimals, as the computation leaves its figures.
Value cents(int n) {
    // For example, 4123 gives 41.23.
    return Value::real(n / 100.0);
}

// The i-th space with every field filled, as a computed study has it.
std::vector<Value> spaceRow(const TableDef& def, int i) {
    // With 5,000 spaces a floor, i = 0 to 4,999 lands on floor -1, i = 5,000 on floor 0 and i =
    // 99,999 on floor 18, the same -1 to 18 that the floor rows of write cover; floors below zero
    // take kind 20, the others kind 10.
    const int perFloor = kSpaces / kFloors;
    const int floor = -1 + i / perFloor;
    std::vector<Value> r(def.fields.size());
    r[0] = Value::integer(floor);
    r[1] = Value::integer(floor < 0 ? 20 : 10);
    // Space numbers restart at 1 on each floor.
    r[2] = Value::integer(i % perFloor + 1);
    r[3] = greek(floor < 0 ? "ΥΠ" : "Α");
    r[4] = Value::integer(1 + i % 4);
    // (i * 7) % 9000 runs from 0 to 8,999, so the area is 40.00 to 129.99.
    r[5] = cents(4000 + (i * 7) % 9000);
    // Every later field gets a figure from 0.50 to 200.49 that differs between fields and spaces.
    for (std::size_t f = 6; f < r.size(); ++f) {
        r[f] = cents(50 + static_cast<int>((i * 13 + f * 101) % 20000));
    }
    // Overwrites whatever the loop put there: space i goes to owner 1 + i % 10,000, so owner 1 has
    // spaces 0, 10,000, 20,000 and so on.
    r[*def.fieldIndex("IDowner")] = Value::integer(1 + i % kOwners);
    return r;
}

struct ExchangeFile {
    fs::path dir = bench::makeStudyDirectory("dravin-bench-load");
    fs::path file = dir / "study.json";

    // Written by a child process, so that making it leaves nothing in this one's memory.
    ExchangeFile() {
        // The child builds every row and the exchange file and leaves with _exit, which skips exit
        // handlers and static destructors in the copied process. The parent only waits, so its
        // peak resident memory, reported by BM_LoadExchangeFile, is not raised by the generated
        // rows.
        const pid_t child = fork();
        if (child == 0) {
            try {
                write();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child that failed, threw or did not exit normally ends the whole benchmark program,
        // since every benchmark here needs the file.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "The exchange file could not be made.\n");
            std::exit(1);
        }
    }
    ~ExchangeFile() { fs::remove_all(dir); }

    void write() const {
        const std::string name = "SOURCE";
        const TableDef floors = floorTableDef(), kinds = xorosTableDef(), owners = ownersTableDef(),
                       spaces = dravinTableDef(), general = genDataTableDef();
        std::vector<std::vector<Value>> floorRows, kindRows, ownerRows, spaceRows;
        // Twenty floors, -1 to 18; Coef3 is zero for floor 0 and below.
        for (int f = -1; f < kFloors - 1; ++f) {
            floorRows.push_back(bench::row(floors, {{"IDFloor", Value::integer(f)},
                                                    {"Name1", greek("Όροφος " + std::to_string(f))},
                                                    {"Coef1", cents(100 + 2 * f)},
                                                    {"Coef2", cents(100)},
                                                    {"Coef3", cents(f <= 0 ? 0 : 100)},
                                                    {"Height", cents(280)}}));
        }
        // Kind 213 is listed, but spaceRow uses only 10 and 20.
        for (int k : {10, 20, 213}) {
            kindRows.push_back(
                bench::row(kinds, {{"IDXoros", Value::integer(k)},
                                   {"Name", greek(k == 10 ? "Διαμέρισμα" : "Αποθήκη")},
                                   {"Coef1", cents(k == 20 ? 30 : 100)},
                                   {"Coef2", cents(100)}}));
        }
        for (int o = 1; o <= kOwners; ++o) {
            ownerRows.push_back(bench::row(
                owners, {{"ID", Value::integer(o)},
                         {"Name", greek("Παπαδόπουλος Γεώργιος " + std::to_string(o))},
                         {"Address", greek("Ερμού " + std::to_string(o) + ", 105 63 Αθήνα")},
                         {"Tel1", Value::bytes("210 " + std::to_string(1000000 + o))}}));
        }
        for (int i = 0; i < kSpaces; ++i) {
            spaceRows.push_back(spaceRow(spaces, i));
        }
        TDravinDataT data;
        // Rows are taken by value and moved in, so the large space rows are not copied.
        auto fill = [&](Table& t, const char* part, std::vector<std::vector<Value>> rows) {
            bench::fillStudyTable(t, dir, name, part, std::move(rows));
        };
        fill(data.FloorT, "Floor", std::move(floorRows));
        fill(data.XorosT, "Xoros", std::move(kindRows));
        fill(data.OwnersT, "Owner", std::move(ownerRows));
        fill(data.DravinT, "Dravin", std::move(spaceRows));
        fill(data.GenDataT, "GenData",
             {bench::row(general, {{"Name1", greek("Πολυκατοικία")},
                                   {"AreaOikopedo", Value::real(40000.0)}})});
        // The tables are created and filled first, then opened as one study, which exportStudyJson
        // reads.
        data.OpenStudy(dir, name);
        std::ofstream out(file, std::ios::binary);
        exportStudyJson(data, out);
    }
};

// Built on first use by whichever benchmark runs first and shared by all three; its directory is
// removed at program exit.
ExchangeFile& exchangeFile() {
    static ExchangeFile f;
    return f;
}

double peakMegabytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What `dravin-cli load` does: a session that keeps no undo history, the study made, the file
// read into it. There are no master tables here, so the new study starts without floors and
// kinds, as `dravin-cli new` makes it without them.
void BM_LoadExchangeFile(benchmark::State& state) {
    const ExchangeFile& source = exchangeFile();
    // Each iteration loads into its own new directory, studies0, studies1 and so on; making and
    // removing it is kept out of the timing.
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path studies = source.dir / ("studies" + std::to_string(run++));
        fs::create_directory(studies);
        state.ResumeTiming();
        {
            SilentFeedback silent;
            StudySession session(silent, StudySession::Undo::None);
            session.open(studies, "LOADED");
            std::ifstream in(source.file, std::ios::binary);
            loadStudyJson(session.data(), in);
        }
        state.PauseTiming();
        fs::remove_all(studies);
        state.ResumeTiming();
    }
    state.counters["spaces"] = kSpaces;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(source.file)) / 1e6;
    // Read after the loads, so it includes their peak along with anything earlier benchmarks used.
    state.counters["peak_rss_MB"] = peakMegabytes();
}

// The file read and every record checked, into memory only.
void BM_ReadExchangeFile(benchmark::State& state) {
    const ExchangeFile& source = exchangeFile();
    TDravinDataT data;
    // Maps the section names of the exchange document to the tables of a study that is never
    // opened.
    const std::vector<ExchangePart> parts = {{"floors", &data.FloorT},
                                             {"kinds", &data.XorosT},
                                             {"owners", &data.OwnersT},
                                             {"spaces", &data.DravinT},
                                             {"general", &data.GenDataT}};
    for (auto _ : state) {
        std::ifstream in(source.file, std::ios::binary);
        // The result is discarded; DoNotOptimize keeps the read from being dropped.
        benchmark::DoNotOptimize(readExchangeDocument(in, parts, ExchangeLimits{}));
    }
}

// Integers go through sqlite3_bind_int, the 32-bit binding. Text is bound as a blob with
// SQLITE_STATIC, under which SQLite does not copy the bytes, so they must stay valid until the
// statement is reset or rebound. Any other kind is bound as null.
void bind(sqlite3_stmt* st, int column, const Value& v) {
    if (v.isInteger()) {
        sqlite3_bind_int(st, column, v.toInteger());
    } else if (v.isReal()) {
        sqlite3_bind_double(st, column, v.toReal());
    } else if (v.isText()) {
        sqlite3_bind_blob(st, column, v.textBytes().data(), static_cast<int>(v.textBytes().size()),
                          SQLITE_STATIC);
    } else {
        sqlite3_bind_null(st, column);
    }
}

// The same spaces, made beforehand, inserted into a fresh file of the engine's columns with its
// pragmas.
void BM_BareSqliteInserts(benchmark::State& state) {
    const ExchangeFile& source = exchangeFile();
    const TableDef def = dravinTableDef();
    const TableSchema schema("DravinT", def);
    // Rows are made once before the loop, so building them is not timed.
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < kSpaces; ++i) {
        rows.push_back(spaceRow(def, i));
    }
    const fs::path file = source.dir / "bare.db";
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the database with its WAL, shared-memory and journal files, so each iteration
        // starts from no file at all.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            fs::remove(file.string() + suffix);
        }
        state.ResumeTiming();
        sqlite3* db = bench::openBare(file);
        sqlite3_exec(db, schema.createSql().c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, schema.insertSql().c_str(), -1, &st, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int r = 0; r < kSpaces; ++r) {
            const auto& values = rows[static_cast<std::size_t>(r)];
            for (std::size_t c = 0; c < values.size(); ++c) {
                bind(st, static_cast<int>(c) + 1, values[c]);
            }
            // The parameter after the fields takes r + 1, numbering the rows 1 to 100,000.
            sqlite3_bind_int64(st, static_cast<int>(values.size()) + 1, r + 1);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

// Three iterations on wall-clock time; these options produce the names ending in
// /iterations:3/real_time that main looks the results up by.
BENCHMARK(BM_LoadExchangeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadExchangeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BareSqliteInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return dravin::bench::runWithRatios(argc, argv, [](const auto& r) {
        r.printRatio("BM_LoadExchangeFile/iterations:3/real_time",
                     "BM_BareSqliteInserts/iterations:3/real_time", "load / bare SQLite loop", 5);
    });
}
