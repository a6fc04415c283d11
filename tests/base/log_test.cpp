// The log of what the user is not told: one line an event, bounded, never in the way.

#include "base/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
protected:
    // mFile is declared after mTemp, so both exist when this body runs and each test logs into its
    // own temporary folder; the destructor puts the default file back while mTemp still exists.
    LogTest() { log::setFile(mFile); }
    ~LogTest() override { log::setFile(log::defaultFile()); }

    std::vector<std::string> lines(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

    test::TempDir mTemp;
    fs::path mFile = mTemp / "logs" / "dravin.log";
};

TEST_F(LogTest, OneLineAnEventWithItsPlace) {
    // The carriage return turns into a space in the expected line, so one event stays one line.
    log::write("OpenFile", "Ο πίνακας δεν άνοιξε.\rΔεύτερη γραμμή");
    try {
        throw std::runtime_error("the second error");
    } catch (...) {
        // dropped adds the message of the exception being handled, as the expected "dropped: the
        // second error" shows, so it is called inside the catch.
        log::dropped("tdravindatat", "OpenStudy");
    }
    const auto logged = lines(mFile);
    // The date and time before the bracket, as in the example below, take 20 characters, so the
    // first character that is not a digit, dash, colon or space is the bracket at index 20.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("] OpenFile: Ο πίνακας δεν άνοιξε. Δεύτερη γραμμή"), std::string::npos)
        << logged[0];
    EXPECT_NE(logged[1].find("] tdravindatat OpenStudy: dropped: the second error"),
              std::string::npos)
        << logged[1];
    // "2026-12-13 12:05:27 [4711] …": digits whatever the locale.
    EXPECT_EQ(logged[0].find_first_not_of("0123456789- :"), 20u) << logged[0];
}

TEST_F(LogTest, AFullLogMovesAsideAndTheOlderOneGoes) {
    fs::create_directories(mFile.parent_path());
    fs::path older = mFile;
    older += ".1";
    std::ofstream(older, std::ios::binary) << "oldest\n";
    std::ofstream(mFile, std::ios::binary) << std::string(log::kByteLimit, 'x') << "\n";

    log::write("BitBtn7", "after the limit");

    EXPECT_EQ(lines(mFile).size(), 1u);
    // The older file has kByteLimit + 1 bytes where "oldest\n" had 7: the full log was moved over
    // it and the write began a new file.
    EXPECT_EQ(fs::file_size(older), log::kByteLimit + 1);
}

TEST_F(LogTest, ALogThatCannotBeWrittenIsLeftOut) {
    fs::create_directories(mTemp / "file");
    log::setFile(mTemp / "file");  // a folder where the file should be
    EXPECT_NO_THROW(log::write("Close", "text"));
    log::setFile({});
    EXPECT_NO_THROW(log::write("Close", "text"));
    EXPECT_FALSE(fs::exists(mFile));
}

}  // namespace
}  // namespace dravin
