/*
 * Fills the floor, kind, owner, space and general tables of a study named R in a new directory
 * under /tmp, opens them together as one study and runs ComputeAll once, all inside the
 * constructor. Afterwards callers read data, dir and silent, and the destructor deletes the
 * directory with everything in it. greek turns UTF-8 into the cp1253 bytes the tables store, and
 * ownerName gives the owner names.
 */
#pragma once

// A computed study of a given number of spaces over 20 floors, each space with an owner
// of its own, in a fresh directory removed at the end; for the benchmarks of what the
// program writes out.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/feedback.h"
#include "benchstudy.h"
#include "compute/computation.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "text/cp1253.h"

namespace dravin::bench {

inline Value greek(const std::string& utf8) {
    return Value::bytes(cp1253::encode(utf8));
}

// Numbered with leading zeros, so that name order is number order.
inline std::string ownerName(int n) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", n);
    return std::string("Ιδιοκτήτης Παπαδόπουλος ") + number;
}

struct ComputedStudy {
    std::filesystem::path dir;
    TDravinDataT data;
    SilentFeedback silent;

    ComputedStudy(int spaces, const char* prefix) {
        dir = makeStudyDirectory(prefix);
        const std::string name = "R";
        auto fill = [&](Table& t, const char* part, std::vector<std::vector<Value>> rows) {
            fillStudyTable(t, dir, name, part, std::move(rows));
        };
        const TableDef floors = floorTableDef(), kinds = xorosTableDef(), owners = ownersTableDef(),
                       spacesDef = dravinTableDef(), general = genDataTableDef();
        std::vector<std::vector<Value>> floorRows, kindRows, ownerRows, spaceRows;
        // Twenty floors, -1 to 18, with Coef3 zero for floor 0 and below.
        for (int f = -1; f <= 18; ++f) {
            floorRows.push_back(row(floors, {{"IDFloor", Value::integer(f)},
                                             {"Name1", greek("Όροφος " + std::to_string(f))},
                                             {"Coef1", Value::real(1.0 + 0.02 * f)},
                                             {"Coef2", Value::real(1.0)},
                                             {"Coef3", Value::real(f <= 0 ? 0.0 : 1.0)},
                                             {"Height", Value::real(2.8)}}));
        }
        // Three kinds; the spaces below use only 10 and 20.
        for (int k : {10, 20, 213}) {
            kindRows.push_back(row(kinds, {{"IDXoros", Value::integer(k)},
                                           {"Name", greek(k == 10 ? "Διαμέρισμα" : "Αποθήκη")},
                                           {"Coef1", Value::real(k == 20 ? 0.3 : 1.0)},
                                           {"Coef2", Value::real(1.0)},
                                           {"Coef3", Value::real(1.0)},
                                           {"Coef4", Value::real(1.0)},
                                           {"Coef5", Value::real(1.0)}}));
        }
        // With 1,000 spaces perFloor is 50: i = 0 to 49 is on floor -1 and i = 999 on floor 18.
        // Fewer than 20 spaces make perFloor zero, so the division below divides by zero. A count
        // not divisible by 20 puts the last spaces on floors above 18, which have no floor row.
        const int perFloor = spaces / 20;
        for (int i = 0; i < spaces; ++i) {
            const int floor = -1 + i / perFloor;
            const int n = i % perFloor;
            // Owner i + 1 belongs to space i alone.
            ownerRows.push_back(
                row(owners, {{"ID", Value::integer(i + 1)}, {"Name", greek(ownerName(i + 1))}}));
            // Only these fields are set; the rest stay blank.
            spaceRows.push_back(row(spacesDef, {{"IDfloor", Value::integer(floor)},
                                                {"IDXoros", Value::integer(floor < 0 ? 20 : 10)},
                                                {"NumberXoros", Value::integer(n + 1)},
                                                {"AreaClear", Value::real(40.0 + (i * 7) % 90)},
                                                {"Height", Value::real(2.8)},
                                                {"IDowner", Value::integer(i + 1)},
                                                {"XCoef7", Value::real(1.0)}}));
        }
        // fill takes its rows by value, so these named vectors are copied in.
        fill(data.FloorT, "Floor", floorRows);
        fill(data.XorosT, "Xoros", kindRows);
        fill(data.OwnersT, "Owner", ownerRows);
        fill(data.DravinT, "Dravin", spaceRows);
        fill(data.GenDataT, "GenData",
             {row(general, {{"Name1", greek("Πολυκατοικία")},
                            {"AreaOikopedo", Value::real(4000.0)},
                            {"DravinTotal", Value::real(1000.0)}})});
        // Open the study, put the spaces table on its first record and compute, the same order
        // bench_compute uses before each ComputeAll.
        data.OpenStudy(dir, name);
        data.DravinT.first();
        ComputeAll(data, silent);
    }
    ~ComputedStudy() { std::filesystem::remove_all(dir); }
    // The destructor deletes the directory, so copying is forbidden: two copies would both remove
    // it.
    ComputedStudy(const ComputedStudy&) = delete;
    ComputedStudy& operator=(const ComputedStudy&) = delete;
};

}  // namespace dravin::bench
