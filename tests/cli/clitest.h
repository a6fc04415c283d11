/*
 * Shared helpers for tests that run the real dravin-cli as a child process and inspect what it
 * leaves behind. CliTest makes a temporary folder holding a studies folder and an io folder. Its
 * run method redirects the program's standard output and error into files in the io folder and
 * reads them back into a Result. study and with build argument lists, runOk additionally expects a
 * silent success, and exportJson reads a study back as its JSON export. The free functions check
 * the shape of a message, turn "\r\n" into "\n", split text into lines, dump a table, and build a
 * dBase III space table byte by byte.
 */
#pragma once

// What the tests of dravin-cli share: a fixture that runs the real program as a child
// process and keeps its output, and the files the tests hand it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/system/pathtext.h"
#include "engine/table.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "support/childprocess.h"
#include "support/paradoxsample.h"
#include "support/studyfixture.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"
#include "text/cp1253.h"

namespace dravin::clitest {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// An exit code of -1 means the program never started. out holds standard output byte for byte, and
// err holds the messages with "\r\n" turned to "\n".
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// True only for text that starts with the prefix and whose first newline is its last character, so
// exactly one line ending in a newline. Empty text fails the prefix test.
inline bool isOneMessageLine(const std::string& text) {
    return text.rfind("dravin-cli: ", 0) == 0 && text.find('\n') == text.size() - 1;
}

// Erases the '\r' of each "\r\n", then resumes the search at the same position, which now holds
// the '\n'. "a\r\nb\r\n" becomes "a\nb\n", while a lone '\r' stays.
inline std::string textLines(std::string text) {
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

// A final newline yields no empty last line, so "x\ny\n" gives two lines.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

class CliTest : public ::testing::Test {
protected:
    // mTemp is declared before mStudies and mIo, so it is built first and both paths can be made
    // inside it.
    CliTest() : mStudies(mTemp / "MELETES"), mIo(mTemp / "io") {
        fs::create_directories(mStudies);
        fs::create_directories(mIo);
    }

    // Standard output goes to a file, or to the device given.
    Result run(std::vector<std::string> args, const std::optional<fs::path>& outDevice = {}) {
        // When a device is given, its output is never read back, and out stays empty.
        const fs::path outFile = outDevice ? *outDevice : mIo / "stdout";
        const fs::path errFile = mIo / "stderr";
        // The program's path goes first as argv[0]. Subclasses may point mCli at a copy of the
        // program.
        args.insert(args.begin(), utf8Of(mCli));
        const auto exitCode = test::runProgram(args, outFile, errFile);
        Result r;
        // An empty result from runProgram means no process started. The test fails, and exitCode
        // stays -1.
        if (!exitCode) {
            ADD_FAILURE() << "cannot start " << utf8Of(mCli);
            return r;
        }
        r.exitCode = *exitCode;
        r.out = outDevice ? "" : test::readFile(outFile);
        // Messages are text: on Windows their lines end in "\r\n". Standard output stays
        // as written, since it carries files byte for byte.
        r.err = textLines(test::readFile(errFile));
        return r;
    }

    // An empty dir stands for the fixture's own studies folder.
    std::vector<std::string> study(const std::string& name, const fs::path& dir = {}) const {
        return {"--studies-dir", utf8Of(dir.empty() ? mStudies : dir), "--study", name};
    }
    std::vector<std::string> with(std::vector<std::string> a,
                                  const std::vector<std::string>& more) const {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // The checks are non-fatal, so the result comes back even when they fail and the test goes on.
    Result runOk(const std::vector<std::string>& args) {
        Result r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return r;
    }
    // The JSON export is written to standard output, which comes back unaltered.
    std::string exportJson(const std::string& name, const fs::path& dir = {}) {
        return runOk(with({"export"}, with(study(name, dir), {"--format", "json"}))).out;
    }

    static std::string demo() { return test::readFile(DRAVIN_DEMO_STUDY); }

    test::TempDir mTemp;
    fs::path mStudies;
    fs::path mIo;
    fs::path mCli = DRAVIN_CLI;
};

using test::commandOutput;

// Opens the table stored as name in dir under the given definition and returns test::dumpTable's
// text for it.
inline std::string dumpFile(const fs::path& dir, const std::string& name, const TableDef& def) {
    Table t(name, def);
    t.setDirectory(dir);
    t.setTableName(name);
    t.open();
    return test::dumpTable(t);
}

// The sibling product's space table "B97Areas.DBF" as a dBase III file, byte by byte:
// its 23 fields, with FLOOR, UN and AREA filled from each row.
struct SiblingRow {
    const char* floor;
    int use;
    double area;
};

inline std::string siblingTableBytes(const std::vector<SiblingRow>& rows) {
    struct Column {
        const char* name;
        char type;
        int width;
        int decimals;
    };
    std::vector<Column> columns = {{"TMHMA", 'C', 10, 0}, {"BKIND", 'C', 40, 0},
                                   {"MKIND", 'C', 30, 0}, {"FLOOR", 'C', 10, 0},
                                   {"NAME", 'C', 5, 0},   {"USE", 'C', 20, 0}};
    for (const char* name : {"AREA", "ETA", "SE", "SZ", "ES", "P"}) {
        columns.push_back({name, 'N', 12, 2});
    }
    for (const char* name : {"BN", "MN", "UN"}) {
        columns.push_back({name, 'N', 6, 0});
    }
    for (const char* name : {"EKKE", "EKSAE", "EKAREA", "EKSM", "EKSO", "EKSP", "EKP"}) {
        columns.push_back({name, 'N', 12, 2});
    }
    columns.push_back({"NGR", 'N', 6, 0});
    // The extra byte is each record's deletion flag, written as a space below. The column widths
    // add up to 295, making 296.
    int recordLength = 1;
    for (const Column& c : columns) {
        recordLength += c.width;
    }
    // The dBase III header is 32 bytes of file header, 32 bytes per field descriptor, and the
    // terminator written after them. For 23 fields that is 32 + 736 + 1 = 769.
    const int headerLength = 32 + 32 * static_cast<int>(columns.size()) + 1;
    // Appends v in little-endian order, lowest byte first, using the given number of bytes.
    const auto le = [](std::string& out, unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    std::string out;
    out += "\x03\x7C\x01\x0F";  // dBase III, changed on 15 January 2024
    le(out, static_cast<unsigned>(rows.size()), 4);
    le(out, static_cast<unsigned>(headerLength), 2);
    le(out, static_cast<unsigned>(recordLength), 2);
    out += std::string(20, '\0');
    for (const Column& c : columns) {
        std::string name(c.name);
        // Each field name fills 11 bytes, padded with zeros.
        name.resize(11, '\0');
        out += name + c.type + std::string(4, '\0') + static_cast<char>(c.width) +
               static_cast<char>(c.decimals) + std::string(14, '\0');
    }
    out += '\x0D';
    for (const SiblingRow& row : rows) {
        out += ' ';
        for (const Column& c : columns) {
            std::string value;
            if (std::string(c.name) == "FLOOR") {
                value = cp1253::encode(row.floor);
            } else if (std::string(c.name) == "UN") {
                value = std::to_string(row.use);
            } else if (std::string(c.name) == "AREA") {
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", row.area);
                value = text;
            }
            // Character columns are left-aligned and numeric ones right-aligned. Columns other
            // than FLOOR, UN and AREA hold only blanks. An area of 8.4 becomes "8.40" behind eight
            // spaces in its 12-wide column.
            const std::string pad(static_cast<size_t>(c.width) - value.size(), ' ');
            out += c.type == 'C' ? value + pad : pad + value;
        }
    }
    // The end-of-file mark follows the last record.
    out += '\x1A';
    return out;
}

}  // namespace dravin::clitest
