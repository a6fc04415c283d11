// What the program needs of the operating system, the same on Linux and on Windows.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "base/system/filehold.h"
#include "base/system/files.h"
#include "base/system/library.h"
#include "base/system/pathtext.h"
#include "base/system/process.h"
#include "support/tempdir.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;

// Reads every byte of the file unchanged, whatever it holds.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& file, const std::string& bytes) {
    // Truncates first, so only the new bytes remain after a second write.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A Greek name reaches the disk as typed, and a listing gives it back the same: on Windows
// neither way passes the narrow code page.
TEST(SystemFilesTest, GreekNamesReachTheDiskAsTyped) {
    test::TempDir dir;
    const std::string name = "Μελέτη Οικοδομής «Α» €.DVT";
    const fs::path file = dir.path() / pathFromUtf8(name);
    // createNew returns a stdio stream, or nullptr when it cannot make the file; flushToDisk runs
    // on the stream while it is still open, before fclose.
    std::FILE* out = systemfiles::createNew(file);
    ASSERT_NE(out, nullptr);
    std::fputs("x", out);
    ASSERT_TRUE(systemfiles::flushToDisk(out));
    std::fclose(out);
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        listed.push_back(utf8Of(entry.path().filename()));
    }
    // The listing must hold exactly this one name, byte for byte in UTF-8.
    EXPECT_EQ(listed, std::vector<std::string>{name});
    // UTF-8 to path and back to UTF-8 gives the same text, so no character is lost on the way.
    EXPECT_EQ(utf8Of(pathFromUtf8(utf8Of(file))), utf8Of(file));
    std::FILE* in = systemfiles::open(file, "rb");
    ASSERT_NE(in, nullptr);
    std::fclose(in);
}

TEST(SystemFilesTest, ANewFileIsNeverAnOldOne) {
    test::TempDir dir;
    const fs::path file = dir.path() / pathFromUtf8("πίνακας.tmp");
    write(file, "old");
    // errno is cleared first, so an EEXIST seen afterwards can only come from createNew.
    errno = 0;
    EXPECT_EQ(systemfiles::createNew(file), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(contentOf(file), "old");
}

TEST(SystemFilesTest, ReplaceTakesTheTargetsPlaceInOneStep) {
    test::TempDir dir;
    const fs::path target = dir.path() / pathFromUtf8("ρυθμίσεις.INI");
    const fs::path source = dir.path() / pathFromUtf8("ρυθμίσεις.INI.new");
    write(target, "old");
    write(source, "new");
    // identityOf gives the identity of a file that exists and an empty optional for one that is
    // gone.
    const auto before = systemfiles::identityOf(source);
    ASSERT_TRUE(before.has_value());
    EXPECT_NE(systemfiles::identityOf(target), before);
    std::error_code ec;
    systemfiles::replace(source, target, ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_FALSE(fs::exists(source));
    // The target now has the identity the source had before, so replace put the source's own file
    // in the target's place rather than copying its bytes into the old target.
    EXPECT_EQ(systemfiles::identityOf(target), before);
    EXPECT_FALSE(systemfiles::identityOf(source).has_value());
}

TEST(SystemFilesTest, AWritableFolderAndFileSayTheyAre) {
    test::TempDir dir;
    const fs::path file = dir.path() / "DRAVIN.INI";
    write(file, "[DIR]\n");
    EXPECT_TRUE(systemfiles::mayWrite(dir.path()));
    EXPECT_TRUE(systemfiles::mayWrite(file));
    // The look into the folder leaves nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The workbook's zip writer opens its file by a narrow name.
TEST(SystemFilesTest, ANarrowNameOpensTheSameFile) {
    test::TempDir dir;
    const fs::path file = dir.path() / pathFromUtf8("Πίνακας χιλιοστών.xlsx");
    write(file, "bytes");
    // narrowName gives a name that plain std::fopen accepts; reading the five bytes back proves it
    // reaches the same file.
    const auto narrow = systemfiles::narrowName(file);
    ASSERT_TRUE(narrow.has_value());
    std::FILE* in = std::fopen(narrow->c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // Eight zeroed bytes, so the five read are followed by a NUL and std::string(text) stops after
    // them.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, 5, in), 5u);
    std::fclose(in);
    EXPECT_EQ(std::string(text), "bytes");
}

TEST(SystemFilesTest, BytesInMemoryReadAsAFile) {
    // The length argument keeps the NUL at index 7; the literal alone would give only the seven
    // bytes before it.
    const std::string bytes("Paradox\0table", 13);
    std::FILE* in = systemfiles::readFromMemory(bytes);
    ASSERT_NE(in, nullptr);
    std::string read(13, ' ');
    EXPECT_EQ(std::fread(read.data(), 1, read.size(), in), read.size());
    // EOF right after 13 bytes shows the stream is exactly as long as the string, NUL included.
    EXPECT_EQ(std::fgetc(in), EOF);
    std::fclose(in);
    EXPECT_EQ(read, bytes);
}

// A writer's hold keeps every other writer and reader out until it goes, whichever handle
// of the file asks.
TEST(FileHoldTest, AWritersHoldKeepsOthersOutUntilItGoes) {
    test::TempDir dir;
    const fs::path table = dir.path() / pathFromUtf8("ΜελέτηXoros_DRAVIN.DB");
    {
        // With true, take makes the missing file, as the exists check shows; the later takes pass
        // false.
        auto writer = FileHold::take(table, FileHold::Access::Write, true);
        ASSERT_TRUE(writer.has_value());
        EXPECT_TRUE(fs::exists(table));
        // A second writer and a reader are both refused while the hold lives.
        EXPECT_FALSE(FileHold::take(table, FileHold::Access::Write, false).has_value());
        EXPECT_FALSE(FileHold::take(table, FileHold::Access::Read, false).has_value());
        // The file stays held by the moved-to object; it is released only when the block ends and
        // both objects are destroyed.
        FileHold moved = std::move(*writer);
        EXPECT_FALSE(FileHold::take(table, FileHold::Access::Read, false).has_value());
    }
    EXPECT_TRUE(FileHold::take(table, FileHold::Access::Read, false).has_value());
    EXPECT_TRUE(FileHold::take(table, FileHold::Access::Write, false).has_value());
}

TEST(FileHoldTest, AFileNotThereYetIsNoOnesHold) {
    test::TempDir dir;
    // A read hold on a missing file is granted, and with false the file is not made.
    const auto hold = FileHold::take(dir.path() / "none.DB", FileHold::Access::Read, false);
    EXPECT_TRUE(hold.has_value());
    EXPECT_FALSE(fs::exists(dir.path() / "none.DB"));
}

TEST(SystemProcessTest, EnvironmentKeepsGreekText) {
    const char* name = "DRAVIN_SYSTEM_TEST";
    systemprocess::setEnvironment(name, "Μελέτες/ΠΟΛΥΚΑΤΟΙΚΙΑ.DVT");
    EXPECT_EQ(systemprocess::environment(name), "Μελέτες/ΠΟΛΥΚΑΤΟΙΚΙΑ.DVT");
    systemprocess::unsetEnvironment(name);
    const auto gone = systemprocess::environment(name);
    // After unsetting, environment may give no value or an empty one; either counts as gone.
    EXPECT_TRUE(!gone || gone->empty());
}

TEST(SystemProcessTest, TheProgramKnowsItsOwnFile) {
    const fs::path exe = systemprocess::executablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(fs::is_regular_file(exe));
    // The running program is this test binary, whose name contains base_tests.
    EXPECT_NE(utf8Of(exe.filename()).find("base_tests"), std::string::npos);
}

TEST(SystemLibraryTest, AMissingLibraryIsSaidWithTheSystemsReason) {
    test::TempDir dir;
    const std::string file = systemlibrary::fileName("dravin");
    // The platform decides the form of the library's file name, and only these two forms are
    // accepted.
    EXPECT_TRUE(file == "dravin.dll" || file == "libdravin.so") << file;
    std::string error;
    // The folder is empty, so load gets no library and fills error with the system's reason.
    EXPECT_EQ(systemlibrary::load(dir.path() / file, error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace dravin
