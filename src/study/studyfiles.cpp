/*
 * Lays out a study on disk as a marker file <name>.DVT beside five tables <name><part>_DRAVIN.DB,
 * and checks whether a name can become such files. A save-as finishes its tables under .new names.
 * commitSavedStudy then writes and flushes a pending file, and completePendingSave moves each
 * finished table over the old one, writes the marker and removes the pending file. If that work is
 * cut short, running it again skips the steps already done. The other functions find, list and
 * compare studies by these names and give tables their language driver.
 */
#include "study/studyfiles.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "base/errors.h"
#include "base/system/files.h"
#include "base/system/pathtext.h"
#include "engine/table.h"
#include "engine/writefailure.h"
#include "text/cp1253.h"

namespace dravin {

// The text is encoded from UTF-8 to code page 1253 on each call, and CR LF is added after it.
std::string studyMarkerBytes() {
    return cp1253::encode("Αρχείο Κατανομής Χιλιοστών") + "\r\n";
}

std::filesystem::path studyMarkerPath(const std::filesystem::path& dir, const std::string& name) {
    return dir / pathFromUtf8(name + ".DVT");
}

namespace {

// The longest name a file of a study gets beyond the study name: the general data
// table made under its temporary names, with the engine's journal beside it.
constexpr const char* kLongestTableSuffix = "GenData_DRAVIN.new.DB.creating-journal";
// The longest path the table engine opens.
constexpr size_t kEngineMaxPath = 512;

// A missing or unreadable file reads no bytes, so it compares unequal. A file with more than the
// marker also compares unequal, because up to 64 bytes are read and all of them must match.
bool holdsMarker(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(64, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes == studyMarkerBytes();
}

}  // namespace

void writeStudyMarker(const std::filesystem::path& dir, const std::string& name) {
    const auto path = studyMarkerPath(dir, name);
    // A marker already in place is left as it is: rewriting it gains nothing and would
    // fail on a full disk or a read-only folder.
    if (holdsMarker(path)) {
        return;
    }
    // Cleared so that a failed open reports its own cause and not one left by an earlier call.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw IoError("Το αρχείο μελέτης " + utf8Of(path) +
                      " δεν μπόρεσε να δημιουργηθεί: " + writeFailureReason(errno) + ".");
    }
    const std::string bytes = studyMarkerBytes();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check so that a failure while flushing the buffered bytes is caught too.
    out.close();
    if (!out) {
        throw IoError("Το αρχείο μελέτης " + utf8Of(path) +
                      " δεν μπόρεσε να γραφτεί: " + writeFailureReason(errno) + ".");
    }
}

std::optional<std::string> studyNameFormProblem(const std::string& name) {
    const std::string refused = "Το όνομα μελέτης «";
    // A name made only of spaces counts as empty. A tab passes this test and is refused by the
    // control-byte check below.
    if (name.empty() || name.find_first_not_of(' ') == std::string::npos) {
        return "Η μελέτη χρειάζεται όνομα.";
    }
    if (name == "." || name == "..") {
        return refused + name + "» δεν μπορεί να είναι όνομα αρχείου· διαλέξτε άλλο όνομα.";
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte below 0x20 is a whole character in UTF-8, so the byte is its code point: a tab
        // gives U+0009. Bytes of 0x80 and above, such as those of Greek letters, pass this check.
        if (byte < 0x20) {
            // Not shown: it would cut or break the sentence.
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", byte);
            return "Το όνομα μελέτης έχει τον χαρακτήρα ελέγχου " + std::string(code) +
                   ", που δεν επιτρέπεται σε όνομα αρχείου· διαλέξτε άλλο όνομα.";
        }
        if (std::string_view(R"(<>:"/\|?*)").find(c) != std::string_view::npos) {
            return refused + name + "» έχει τον χαρακτήρα «" + std::string(1, c) +
                   "», που δεν επιτρέπεται σε όνομα αρχείου· διαλέξτε άλλο όνομα.";
        }
    }
    return std::nullopt;
}

void requireStudyNameForm(const std::string& name) {
    if (const auto problem = studyNameFormProblem(name)) {
        throw IoError(*problem);
    }
}

std::optional<std::string> studyNameProblem(const std::filesystem::path& dir,
                                            const std::string& name) {
    if (auto problem = studyNameFormProblem(name)) {
        return problem;
    }
    // The suffix is 38 bytes long. Where longestName gives 255, the study name may have up to 217
    // bytes, counted in UTF-8, so a Greek letter counts as two.
    const std::string longest = name + kLongestTableSuffix;
    if (longest.size() > systemfiles::longestName(dir)) {
        return "Το όνομα μελέτης «" + name +
               "» είναι πολύ μεγάλο για τα ονόματα των αρχείων της· διαλέξτε συντομότερο όνομα.";
    }
    // On an error, absolute gives an empty path, and then only the file name is measured against
    // the engine's limit.
    std::error_code ec;
    if (utf8Of((std::filesystem::absolute(dir, ec) / pathFromUtf8(longest))).size() > kEngineMaxPath) {
        return "Η διαδρομή του καταλόγου " + utf8Of(dir) + " με το όνομα μελέτης «" + name +
               "» είναι πολύ μεγάλη για τα αρχεία της μελέτης· διαλέξτε συντομότερο όνομα ή "
               "κατάλογο πιο κοντά στη ρίζα.";
    }
    return std::nullopt;
}

void requireUsableStudyName(const std::filesystem::path& dir, const std::string& name) {
    if (const auto problem = studyNameProblem(dir, name)) {
        throw IoError(*problem);
    }
}

std::filesystem::path pendingSavePath(const std::filesystem::path& dir, const std::string& name) {
    return dir / pathFromUtf8(name + ".DVT.saving");
}

namespace {

std::filesystem::path tableFile(const std::filesystem::path& dir, const std::string& name,
                                const char* part, const char* suffix = "") {
    return dir / pathFromUtf8(studyTableName(name, part) + suffix + ".DB");
}

}  // namespace

void commitSavedStudy(const std::filesystem::path& dir, const std::string& name) {
    const auto pending = pendingSavePath(dir, name);
    // The pending file holds nothing; its presence is the sign. errno is saved before fclose so
    // that closing cannot replace the cause of a failed open or flush.
    errno = 0;
    std::FILE* file = systemfiles::open(pending, "wb");
    const bool written = file != nullptr && systemfiles::flushToDisk(file);
    const int error = errno;
    if (file != nullptr) {
        std::fclose(file);
    }
    if (!written) {
        throw IoError("Το αρχείο " + utf8Of(pending) +
                      " δεν μπόρεσε να δημιουργηθεί: " + writeFailureReason(error) + ".");
    }
    systemfiles::flushFolder(dir);  // names and renames on disk before what follows
    completePendingSave(dir, name);
}

void completePendingSave(const std::filesystem::path& dir, const std::string& name) {
    const auto pending = pendingSavePath(dir, name);
    std::error_code ec;
    // When there is no pending file, or its state cannot be read, there is nothing to do.
    if (!std::filesystem::exists(pending, ec)) {
        return;
    }
    for (const char* part : kStudyPartWords) {
        const auto finished = tableFile(dir, name, part, kNewTableSuffix);
        if (!std::filesystem::exists(finished, ec)) {
            continue;  // put in place before the interruption
        }
        const auto table = tableFile(dir, name, part);
        // The old table's log would be read as part of the new file.
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            std::filesystem::remove(pathFromUtf8(utf8Of(table) + companion), ec);
        }
        // Only a failed replace stops the loop. The pending file stays, so the parts after the
        // failed one keep their .new names for a later run.
        systemfiles::replace(finished, table, ec);
        if (ec) {
            throw IoError("Ο πίνακας " + utf8Of(table) + " δεν μπόρεσε να μπει στη θέση του: " +
                          writeFailureReason(ec.value()) + ".");
        }
    }
    systemfiles::flushFolder(dir);  // names and renames on disk before what follows
    // The marker is written only after every table is in place and flushed, and the pending file
    // is removed last. A run cut short at any point can be run again: moved tables are skipped,
    // and a marker already in place is left as it is.
    writeStudyMarker(dir, name);
    std::filesystem::remove(pending, ec);
}

// For study A and part Floor this gives AFloor_DRAVIN, whose file is AFloor_DRAVIN.DB.
std::string studyTableName(const std::string& studyName, const char* partWord) {
    return studyName + partWord + "_DRAVIN";
}

// A file error counts as absence, and tables that exist only under the .new suffix are not looked
// for.
bool studyExists(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    if (std::filesystem::exists(studyMarkerPath(dir, name), ec) ||
        std::filesystem::exists(pendingSavePath(dir, name), ec)) {
        return true;
    }
    for (const char* part : kStudyPartWords) {
        if (std::filesystem::exists(dir / pathFromUtf8(studyTableName(name, part) + ".DB"), ec)) {
            return true;
        }
    }
    return false;
}

// symlink_status does not follow links, so a link, even a broken one, is listed as itself. For
// each part the order is the table, then its -wal, -shm and -journal files, then the same four for
// its .new file: at most 2 + 5·2·4 = 42 paths.
std::vector<std::filesystem::path> studyFilesOnDisk(const std::filesystem::path& dir,
                                                    const std::string& name) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    const auto add = [&](const std::filesystem::path& file) {
        const auto status = std::filesystem::symlink_status(file, ec);
        if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) {
            files.push_back(file);
        }
    };
    add(studyMarkerPath(dir, name));
    add(pendingSavePath(dir, name));
    for (const char* part : kStudyPartWords) {
        for (const char* made : {"", kNewTableSuffix}) {
            const std::string table = utf8Of(tableFile(dir, name, part, made));
            for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
                add(pathFromUtf8(table + companion));
            }
        }
    }
    return files;
}

StudyLocation studyFromMarkerFile(const std::filesystem::path& chosenFile) {
    std::string name = utf8Of(chosenFile.filename());
    // The dialogs add ".DVT"; a name typed without it is taken whole.
    if (name.size() > 4 &&
        equalsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".DVT")) {
        name.resize(name.size() - 4);
    }
    // The suffix is stripped only from a name longer than four bytes, in any case: a.dvt gives a,
    // and x.DVT.DVT gives x.DVT. A file named just .DVT is left whole and refused here, as is an
    // empty file name. The name's form is not checked here.
    if (name.empty() || name == ".DVT" || name == "." || name == "..") {
        throw IoError("Το «" + utf8Of(chosenFile) + "» δεν είναι όνομα μελέτης.");
    }
    auto dir = chosenFile.parent_path();
    // A bare file name has no parent, so the current directory is used.
    if (dir.empty()) {
        dir = ".";
    }
    return {dir, name};
}

bool sameStudy(const std::filesystem::path& dirA, const std::string& nameA,
               const std::filesystem::path& dirB, const std::string& nameB) {
    std::error_code ea, eb;
    const auto pathA = dirA / pathFromUtf8(nameA);
    const auto pathB = dirB / pathFromUtf8(nameB);
    // weakly_canonical resolves the existing part of the path, following links and dropping . and
    // .., so a relative and an absolute form of one study compare equal. If either call fails, the
    // joined paths are compared as written.
    const auto a = std::filesystem::weakly_canonical(pathA, ea);
    const auto b = std::filesystem::weakly_canonical(pathB, eb);
    if (ea || eb) {
        return pathA == pathB;
    }
    return a == b;
}

// The driver is set before the table is opened.
void ApplyLanguageDriver(Table& table) {
    table.applyLanguageDriver(kLanguageDriver);
    table.open();
}

void CreateTableWithDriver(Table& table) {
    table.createTable();
    ApplyLanguageDriver(table);
}

}  // namespace dravin
