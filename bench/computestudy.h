/*
 * Builds a throwaway study for benchmarks: a fresh directory, floor, kind, owner, space and
 * general-data tables filled with generated rows, then the study opened and entry rules installed
 * with silent feedback that answers Yes to every question. Tables are filled first, opened second
 * and ruled last. The destructor deletes the directory, so a BenchStudy must outlive any use of
 * its data.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/feedback.h"
#include "benchstudy.h"
#include "compute/entryrules.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"

namespace dravin::bench {

// A study of n spaces over 20 floors: apartments, storage rooms, shops, a staircase per
// floor, and a future-constructions per-mille.
struct BenchStudy {
    std::filesystem::path dir;
    TDravinDataT data;
    SilentFeedback silent;

    explicit BenchStudy(int spaces) {
        dir = makeStudyDirectory("dravin-bench");
        std::string name = "B";
        name += std::to_string(spaces);
        // Every table goes into the one directory under the same study name "B<spaces>", so
        // OpenStudy finds them side by side.
        auto fill = [&](Table& t, const char* part, std::vector<std::vector<Value>> rows) {
            fillStudyTable(t, dir, name, part, std::move(rows));
        };
        const TableDef floors = floorTableDef(), kinds = xorosTableDef(),
                       spacesDef = dravinTableDef(), general = genDataTableDef();
        std::vector<std::vector<Value>> floorRows, kindRows, spaceRows;
        // Twenty floors, -1 to 18; for f = 3 the coefficients are 1.06, 1.0 and 1.3, for f = -1
        // they are 0.98, 0.5 and 0.0.
        for (int f = -1; f <= 18; ++f) {
            floorRows.push_back(row(floors, {{"IDFloor", Value::integer(f)},
                                             {"Coef1", Value::real(1.0 + 0.02 * f)},
                                             {"Coef2", Value::real(f < 0 ? 0.5 : 1.0)},
                                             {"Coef3", Value::real(f <= 0 ? 0.0 : 1.0 + 0.1 * f)},
                                             {"Height", Value::real(2.8)}}));
        }
        // Floor 40 gets a row with only its key given.
        floorRows.push_back(row(floors, {{"IDFloor", Value::integer(40)}}));
        // Kind 20 gets Coef1 0.3 and kind 40 gets Coef5 0.0; every other coefficient is 1.
        for (int k : {10, 20, 40, 213}) {
            kindRows.push_back(row(kinds, {{"IDXoros", Value::integer(k)},
                                           {"Coef1", Value::real(k == 20 ? 0.3 : 1.0)},
                                           {"Coef2", Value::real(1.0)},
                                           {"Coef3", Value::real(1.0)},
                                           {"Coef4", Value::real(1.0)},
                                           {"Coef5", Value::real(k == 40 ? 0.0 : 1.0)}}));
        }
        // With 400 spaces perFloor is 20, so spaces 0 to 19 sit on floor -1 and spaces 380 to 399
        // on floor 18.
        const int perFloor = spaces / 20;
        for (int i = 0; i < spaces; ++i) {
            const int floor = -1 + i / perFloor;
            const int n = i % perFloor;
            // The first space of each floor is kind 213; the rest are 20 below ground, 40 on the
            // ground floor and 10 above. With perFloor 20, i 25 gives floor 0, n 5, kind 40.
            const int kind = n == 0 ? 213 : (floor < 0 ? 20 : (floor == 0 ? 40 : 10));
            // AreaClear runs from 40 to 129: i 13 gives 91 % 90 = 1, so 41.
            spaceRows.push_back(row(spacesDef, {{"IDfloor", Value::integer(floor)},
                                                {"IDXoros", Value::integer(kind)},
                                                {"NumberXoros", Value::integer(n + 1)},
                                                {"AreaClear", Value::real(40.0 + (i * 7) % 90)},
                                                {"Height", Value::real(2.8)},
                                                {"XCoef7", Value::real(1.0)}}));
        }
        fill(data.FloorT, "Floor", floorRows);
        fill(data.XorosT, "Xoros", kindRows);
        // The owners table is created with no rows.
        fill(data.OwnersT, "Owner", {});
        fill(data.DravinT, "Dravin", spaceRows);
        fill(data.GenDataT, "GenData",
             {row(general, {{"AreaOikopedo", Value::real(4000.0)},
                            {"DravinTotal", Value::real(1000.0)},
                            {"Dravinmelontika", Value::real(50.0)}})});
        data.OpenStudy(dir, name);
        installEntryRules(data, silent);
    }
    // The body runs before the members are destroyed, so the table files are gone while data still
    // exists.
    ~BenchStudy() { std::filesystem::remove_all(dir); }
};

}  // namespace dravin::bench
