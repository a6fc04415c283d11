/*
 * Converts the older program's Paradox tables in a study directory or the master data directory
 * into tables of the engine, in place. A ParadoxConversion is built by forStudy or forMasters with
 * its list of parts, and needed() probes the start of each part's .DB file. run() reads and checks
 * every Paradox part before writing anything. It then fills each new table under a temporary name
 * through MadeTable, links or copies the original files into a staging folder, and renames that
 * folder to the backup folder. Only then does commit() swap the new tables in and remove the older
 * side files. MadeTable's destructor deletes half-made tables when run exits by an exception
 * before keep() is called.
 */
#include "import/paradox/paradoxconversion.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "base/errors.h"
#include "base/feedback.h"
#include "base/log.h"
#include "base/system/files.h"
#include "base/system/pathtext.h"
#include "engine/table.h"
#include "import/paradox/paradoxmemofile.h"
#include "import/paradox/paradoxtable.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"

namespace dravin {
namespace fs = std::filesystem;
namespace {

// Appended to the backup stem to name the originals' folder, e.g. stem "Drv" gives "Drv.paradox",
// or "Drv.paradox-2" when that is taken.
constexpr const char* kBackupSuffix = ".paradox";
// Enough of a file's start to tell the 16-byte SQLite header from a Paradox header in kindOf.
constexpr std::size_t kProbeBytes = 64;

// Reads the whole file, or at most limit bytes; a file shorter than the limit gives just its bytes
// because the string is cut to gcount. A file that does not open, or a bad stream, throws IoError;
// reaching the end early is no error.
std::string readFile(const fs::path& path, std::size_t limit = std::string::npos) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IoError("Το αρχείο " + utf8Of(path) +
                      " δεν διαβάζεται, οπότε δεν μετατράπηκε τίποτα.");
    }
    std::string bytes;
    if (limit == std::string::npos) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        bytes.resize(limit);
        in.read(bytes.data(), static_cast<std::streamsize>(limit));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        throw IoError("Το αρχείο " + utf8Of(path) +
                      " δεν διαβάζεται, οπότε δεν μετατράπηκε τίποτα.");
    }
    return bytes;
}

bool equalsFolded(const std::string& a, const std::string& b) {
    return equalsIgnoreCase(a, b);
}

// The files of one Paradox table: its name with any one extension (.DB, .PX, .MB, the
// secondary indexes and the rest the engine kept), the extension in any letter case.
std::vector<fs::path> companions(const fs::path& dir, const std::string& tableName) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A directory that cannot be listed sets ec and yields no entries, so the result is then empty
    // rather than an exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const fs::path p = entry.path();
        // The stem must equal tableName exactly; a file with no extension, or one ending in a bare
        // dot, has an extension of at most one byte and is skipped.
        const std::string ext = utf8Of(p.extension());
        // Our engine's side files ("-wal", "-journal") are no part of the older table.
        if (utf8Of(p.stem()) == tableName && ext.size() > 1 &&
            ext.find('-') == std::string::npos && !equalsFolded(ext, kNewTableSuffix) &&
            entry.is_regular_file(ec)) {
            files.push_back(p);
        }
    }
    return files;
}

// Returns the first companion whose extension matches .MB, in directory order.
std::optional<fs::path> memoFile(const fs::path& dir, const std::string& tableName) {
    for (const auto& p : companions(dir, tableName)) {
        if (equalsFolded(utf8Of(p.extension()), ".MB")) {
            return p;
        }
    }
    return std::nullopt;
}

// Joins with ", ", e.g. {"A", "B", "C"} gives "A, B, C"; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i ? ", " : "") + names[i];
    }
    return text;
}

// A table of ours made complete under its temporary name.
class MadeTable {
public:
    // The table is pointed at tableName plus kNewTableSuffix in dir, so filling it writes beside
    // the original .DB rather than over it.
    MadeTable(const fs::path& dir, const ParadoxConversion::Part& part)
        : mTable(part.tableName, part.def) {
        mTable.setDirectory(dir);
        mTable.setTableName(part.tableName + kNewTableSuffix);
    }
    // Unless keep() ran, the table is closed and its files deleted; errors are logged and
    // swallowed because this destructor may run while an exception unwinds run().
    ~MadeTable() {
        if (!mKept) {
            try {
                mTable.close();
                if (mTable.exists()) {
                    mTable.deleteTable();
                }
            } catch (...) {
                // A leftover is removed by the next conversion.
                log::dropped("paradoxconversion", __func__);
            }
        }
    }
    MadeTable(const MadeTable&) = delete;
    MadeTable& operator=(const MadeTable&) = delete;

    // Creates the table afresh and writes every row, then closes it so its file is complete on
    // disk before the originals are moved.
    void fill(std::vector<std::vector<Value>> rows) {
        if (mTable.exists()) {
            mTable.deleteTable();  // left by a conversion cut short
        }
        CreateTableWithDriver(mTable);
        mTable.replaceAllRecords(std::move(rows));
        mTable.close();
    }
    // Called only after the backup folder exists, so a table that is kept always has its originals
    // saved.
    void keep() noexcept { mKept = true; }

private:
    Table mTable;
    bool mKept = false;
};

// A hard link saves the original without copying its bytes; when linking fails for any reason the
// file is copied, and only a failed copy throws.
void linkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec) {
        fs::copy_file(from, to, ec);
    }
    if (ec) {
        throw IoError("Το αρχείο " + utf8Of(from) + " δεν φυλάχτηκε στον κατάλογο " +
                      utf8Of(to.parent_path()) + " (" + ec.message() +
                      "), οπότε δεν μετατράπηκε τίποτα.");
    }
}

}  // namespace

// Table lines come first, then notes, one per line, and the backup folder last when one was kept;
// a run that converted nothing gives an empty text.
std::string ConversionReport::text() const {
    std::string all;
    for (const auto* list : {&tables, &notes}) {
        for (const auto& line : *list) {
            all += line + "\n";
        }
    }
    if (!keptIn.empty()) {
        all += "Τα αρχικά αρχεία φυλάχτηκαν στον κατάλογο " + utf8Of(keptIn) + ".\n";
    }
    return all;
}

ParadoxConversion::ParadoxConversion(fs::path dir, std::string backupStem, std::string studyName,
                                     std::vector<Part> parts)
    : mDir(std::move(dir)),
      mBackupStem(std::move(backupStem)),
      mStudyName(std::move(studyName)),
      mParts(std::move(parts)) {}

// Pairs defs[i] with kStudyPartWords[i], so the two lists must stay in the same order; the study
// name serves as both the backup stem and the study name.
ParadoxConversion ParadoxConversion::forStudy(const fs::path& dir, const std::string& name) {
    const std::array<TableDef, 5> defs = {floorTableDef(), xorosTableDef(), ownersTableDef(),
                                          dravinTableDef(), genDataTableDef()};
    std::vector<Part> parts;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        parts.push_back({studyTableName(name, kStudyPartWords[i]), defs[i]});
    }
    return ParadoxConversion(dir, name, name, std::move(parts));
}

// The empty study name makes commit replace each table file directly and gives announcement its
// directory wording.
ParadoxConversion ParadoxConversion::forMasters(const fs::path& dataDir) {
    return ParadoxConversion(dataDir, "Drv", "",
                             {{"DrvFloor", floorTableDef()}, {"DrvXoros", xorosTableDef()}});
}

// Absent, or not a regular file, is Missing; the SQLite header is Ours; a plausible Paradox header
// is Paradox; anything else, including a file that cannot be read, is Other.
ParadoxConversion::Kind ParadoxConversion::kindOf(const Part& part) const {
    const fs::path path = mDir / pathFromUtf8(part.tableName + ".DB");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return Kind::Missing;
    }
    std::string start;
    try {
        start = readFile(path, kProbeBytes);
    } catch (const Error&) {
        return Kind::Other;
    }
    // rfind at position 0 only tests whether start begins with the 16 bytes, trailing NUL
    // included.
    if (start.rfind(std::string_view("SQLite format 3\0", 16), 0) == 0) {
        return Kind::Ours;
    }
    return looksLikeParadoxTable(start) ? Kind::Paradox : Kind::Other;
}

// An Other part alone does not make conversion needed; only a Paradox part does.
bool ParadoxConversion::needed() const {
    for (const Part& p : mParts) {
        if (kindOf(p) == Kind::Paradox) {
            return true;
        }
    }
    return false;
}

fs::path ParadoxConversion::backupFolder() const {
    std::error_code ec;
    fs::path folder = mDir / pathFromUtf8(mBackupStem + kBackupSuffix);
    for (int n = 2; fs::exists(folder, ec); ++n) {
        folder = mDir / pathFromUtf8(mBackupStem + kBackupSuffix + "-" + std::to_string(n));
    }
    return folder;
}

std::string ParadoxConversion::announcement() const {
    // Only the folder's file name is shown, not its full path.
    const std::string kept = utf8Of(backupFolder().filename());
    if (mStudyName.empty()) {
        return "Οι πίνακες παραμέτρων στον κατάλογο " + utf8Of(mDir) +
               " φυλάχτηκαν από το παλαιότερο πρόγραμμα και θα μετατραπούν στη μορφή αυτού του "
               "προγράμματος· τα αρχικά αρχεία κρατιούνται στον κατάλογο " +
               kept + ".";
    }
    return "Η μελέτη " + mStudyName +
           " φυλάχτηκε από το παλαιότερο πρόγραμμα και θα μετατραπεί στη μορφή αυτού του "
           "προγράμματος· τα αρχικά αρχεία της κρατιούνται στον κατάλογο " +
           kept + ".";
}

ConversionReport ParadoxConversion::run() {
    ConversionReport report;
    std::vector<const Part*> converted;
    std::vector<std::vector<std::vector<Value>>> rows;
    // Everything is read and checked before anything is written.
    // Beside a Paradox table, a table file that is not ours is one of the older program's
    // too, damaged: the study converts whole or not at all.
    if (!needed()) {
        // With no Paradox part the directory is left as it is and the report is empty.
        return report;
    }
    for (const Part& part : mParts) {
        const Kind kind = kindOf(part);
        // Missing and Ours parts are skipped, so a study lacking a table, or with some tables
        // already ours, still converts the rest; Other parts go on and are refused by the header
        // checks below.
        if (kind == Kind::Missing || kind == Kind::Ours) {
            continue;
        }
        const std::string file = part.tableName + ".DB";
        const std::string db = readFile(mDir / pathFromUtf8(file));
        std::unique_ptr<ParadoxMemoFile> memo;
        // The .MB file is read only when the header lists a memo field, and a missing one is
        // refused before any table is written.
        if (paradoxTableHasMemos(db, file)) {
            const auto mb = memoFile(mDir, part.tableName);
            if (!mb) {
                throw ParseError("Λείπει το αρχείο σημειώσεων " + part.tableName +
                                 ".MB του πίνακα " + file + ", οπότε δεν μετατράπηκε τίποτα.");
            }
            memo = std::make_unique<ParadoxMemoFile>(readFile(*mb), utf8Of(mb->filename()));
        }
        ParadoxTableRead read = readParadoxTable(db, memo.get(), file, part.def);
        try {
            // The rows pass the table's own checks and the building-measure rule while nothing is
            // written yet; any Error becomes a ParseError naming the file.
            read.rows = Table(part.tableName, part.def).checkedRows(std::move(read.rows));
            requireBuildingMeasures(part.def, read.rows, {});
        } catch (const Error& e) {
            throw ParseError("Ο πίνακας " + file + " δεν μετατράπηκε (" + e.what() +
                             "), οπότε δεν μετατράπηκε τίποτα.");
        }
        report.tables.push_back("Ο πίνακας " + file + " μετατράπηκε με " +
                                std::to_string(read.rows.size()) + " εγγραφές.");
        if (!read.leftOut.empty()) {
            report.notes.push_back("Τα πεδία " + joined(read.leftOut) + " του πίνακα " + file +
                                   " δεν ανήκουν στον πίνακα αυτού του προγράμματος και "
                                   "παραλείφθηκαν.");
        }
        if (!read.missing.empty()) {
            report.notes.push_back("Ο πίνακας " + file + " δεν είχε τα πεδία " +
                                   joined(read.missing) + ", που έμειναν κενά.");
        }
        // The pointers into mParts stay valid because mParts is not changed during run; rows[i]
        // belongs to converted[i].
        converted.push_back(&part);
        rows.push_back(std::move(read.rows));
    }
    if (converted.empty()) {
        return report;
    }
    std::vector<std::unique_ptr<MadeTable>> made;
    const fs::path folder = backupFolder();
    // The staging folder is the backup path plus kNewTableSuffix, so a staging folder left by an
    // interrupted run has the same name and is removed before use.
    const fs::path staging = pathFromUtf8(utf8Of(folder) + kNewTableSuffix);
    std::error_code ec;
    try {
        // If making or filling a table throws, the MadeTable objects already in made delete their
        // tables when run exits.
        for (std::size_t i = 0; i < converted.size(); ++i) {
            made.push_back(std::make_unique<MadeTable>(mDir, *converted[i]));
            made.back()->fill(std::move(rows[i]));
        }
        // The originals are linked into the folder, which takes its name once whole.
        fs::remove_all(staging, ec);
        fs::create_directory(staging, ec);
        if (ec) {
            throw IoError("Ο κατάλογος " + utf8Of(staging) + " δεν δημιουργήθηκε (" +
                          ec.message() + "), οπότε δεν μετατράπηκε τίποτα.");
        }
        // Every companion of a converted part is linked, the .DB included, so the backup folder
        // holds each original table whole.
        for (const Part* part : converted) {
            for (const auto& file : companions(mDir, part->tableName)) {
                linkOrCopy(file, staging / file.filename());
            }
        }
        // The backup folder only takes its name once every original is in it.
        fs::rename(staging, folder, ec);
        if (ec) {
            throw IoError("Ο κατάλογος " + utf8Of(folder) + " δεν δημιουργήθηκε (" + ec.message() +
                          "), οπότε δεν μετατράπηκε τίποτα.");
        }
    } catch (const ParseError&) {
        fs::remove_all(staging, ec);
        throw;
    } catch (const Error& e) {
        fs::remove_all(staging, ec);
        const std::string what = e.what();
        // Messages built in this conversion that already carry the closing phrase are rethrown as
        // they are; any other Error, such as one from the table engine, is wrapped with the
        // directory's name.
        if (what.find("δεν μετατράπηκε τίποτα") != std::string::npos) {
            throw;
        }
        throw IoError("Οι πίνακες του παλαιότερου προγράμματος στον κατάλογο " + utf8Of(mDir) +
                      " δεν μετατράπηκαν: " + what);
    }
    // From here the new tables are kept even if commit throws, and they then stay under their
    // temporary names.
    for (auto& m : made) {
        m->keep();
    }
    commit(converted);
    report.keptIn = folder;
    return report;
}

void ParadoxConversion::commit(const std::vector<const Part*>& converted) const {
    // A study goes through commitSavedStudy, which gets only the directory and study name; master
    // tables have each temporary .DB replaced onto the original name one at a time, stopping at
    // the first failure.
    if (!mStudyName.empty()) {
        // The study's own way of putting finished tables in place together.
        commitSavedStudy(mDir, mStudyName);
    } else {
        for (const Part* part : converted) {
            const fs::path table = mDir / pathFromUtf8(part->tableName + ".DB");
            std::error_code ec;
            systemfiles::replace(mDir / pathFromUtf8(part->tableName + kNewTableSuffix + ".DB"), table, ec);
            if (ec) {
                throw IoError("Ο πίνακας " + utf8Of(table) + " δεν μπήκε στη θέση του (" +
                              ec.message() + ").");
            }
        }
    }
    // The index and memo files are kept in the folder; beside our tables they mean nothing.
    for (const Part* part : converted) {
        // Errors removing a file are ignored; each of these files also sits in the backup folder.
        for (const auto& file : companions(mDir, part->tableName)) {
            if (file.extension() != ".DB") {
                std::error_code ec;
                fs::remove(file, ec);
            }
        }
    }
}

namespace {

// Returns false without prompting when nothing needs converting. The busy scope ends before the
// notes are shown, and the notes are joined into one message with spaces; the table lines and the
// folder are not shown here.
bool convertOnOpen(ParadoxConversion conversion, Prompter& prompter, ProgressReporter& progress) {
    if (!conversion.needed()) {
        return false;
    }
    prompter.inform(conversion.announcement());
    ConversionReport report;
    {
        BusyScope busy(progress);
        report = conversion.run();
    }
    if (!report.notes.empty()) {
        std::string notes;
        for (const auto& note : report.notes) {
            notes += (notes.empty() ? "" : " ") + note;
        }
        prompter.inform(notes);
    }
    return true;
}

}  // namespace

bool convertOlderStudyOnOpen(const fs::path& dir, const std::string& name, Prompter& prompter,
                             ProgressReporter& progress) {
    return convertOnOpen(ParadoxConversion::forStudy(dir, name), prompter, progress);
}

bool convertOlderMastersOnOpen(const fs::path& dataDir, Prompter& prompter,
                               ProgressReporter& progress) {
    return convertOnOpen(ParadoxConversion::forMasters(dataDir), prompter, progress);
}

}  // namespace dravin
