/*
 * Writes Paradox table files with the pxlib C library for tests. paradoxFields maps a table
 * definition to pxlib field types and record lengths. writeParadoxTable creates the .DB file, plus
 * an .MB memo file when a field is a memo, inserts each row, closes pxlib and pads the memo file.
 * writeParadoxStudy writes the five tables of a study under their study names. pxlib errors are
 * stored in a string by onError and thrown as exceptions after the pxlib calls that could set
 * them.
 */
#include "paradoxwriter.h"

#include "import/paradox/pxlib.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/system/files.h"
#include "base/system/pathtext.h"
#include "import/paradox/paradoxtable.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"

namespace dravin::test {
namespace {

// pxlib is C: its failures are noted here and raised once it has returned.
void onError(pxdoc_t*, int level, const char* message, void* failure) {
    // Warnings are dropped. A later error overwrites an earlier one, so the last one is reported.
    if (level != PX_Warning) {
        *static_cast<std::string*>(failure) = message;
    }
}

bool isMemo(int type) {
    return type == pxfMemoBLOb || type == pxfFmtMemoBLOb;
}

}  // namespace

std::vector<ParadoxField> paradoxFields(const TableDef& def, int memoLeader) {
    std::vector<ParadoxField> fields;
    for (const FieldDef& f : def.fields) {
        const int type = paradoxFieldType(f.type);
        // Long takes 4 bytes, Number 8, Alpha the field's size, and any other type memoLeader +
        // 10, which is 30 with the default 20.
        const int length = type == pxfLong     ? 4
                           : type == pxfNumber ? 8
                           : type == pxfAlpha  ? f.size
                                               : memoLeader + 10;
        fields.push_back({f.name, type, length});
    }
    return fields;
}

void writeParadoxTable(const std::filesystem::path& path, const std::vector<ParadoxField>& fields,
                       const std::vector<std::vector<Value>>& rows) {
    std::string failure;
    pxdoc_t* px = PX_new3(onError, nullptr, nullptr, nullptr, &failure);
    // pxlib owns the field list and frees it with the document.
    auto* list = static_cast<pxfield_t*>(std::calloc(fields.size(), sizeof(pxfield_t)));
    bool memos = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Each name is copied with strdup, so the list holds its own names rather than pointers
        // into fields.
        list[i].px_fname = strdup(fields[i].name.c_str());
        list[i].px_ftype = static_cast<char>(fields[i].type);
        list[i].px_flen = fields[i].length;
        memos = memos || isMemo(fields[i].type);
    }
    // Opened here, not by pxlib, whose fopen takes the narrow code page on Windows; pxlib
    // leaves streams it was given open.
    std::FILE* db = systemfiles::open(path, "w+b");
    // If the stream or the table cannot be made, the document and any open stream are released
    // before the throw.
    if (!db || PX_create_fp(px, list, static_cast<int>(fields.size()), db, pxfFileTypIndexDB) < 0) {
        PX_delete(px);
        if (db) {
            std::fclose(db);
        }
        throw std::runtime_error("pxlib cannot create " + utf8Of(path));
    }
    PX_set_tablename(px, utf8Of(path.stem()).c_str());
    std::FILE* memoFile = nullptr;
    // pxlib is closed before the streams it writes to. Every later failure goes through this, so
    // all files are closed before throwing.
    const auto closeAll = [&] {
        PX_close(px);
        PX_delete(px);
        std::fclose(db);
        if (memoFile) {
            std::fclose(memoFile);
        }
    };
    if (memos) {
        auto mb = path;
        mb.replace_extension(".MB");
        memoFile = systemfiles::open(mb, "w+b");
        if (!memoFile) {
            closeAll();
            throw std::runtime_error("cannot create " + utf8Of(mb));
        }
        PX_set_blob_fp(px, memoFile);
    }
    static const Value kBlank;
    // Both vectors are sized once and reused for each row, so the pointers stay valid while pxlib
    // reads them.
    std::vector<pxval_t> values(fields.size());
    std::vector<pxval_t*> pointers(fields.size());
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            pxval_t& v = values[i];
            // Each value is reset so nothing from the previous row carries over. A row with fewer
            // values than fields gets blanks for the rest.
            v = pxval_t{};
            v.type = fields[i].type;
            // Both lvalues: a copy would leave str.val pointing at a gone temporary.
            const Value& value = i < row.size() ? row[i] : kBlank;
            // Text points at the Value's own bytes, which stay alive until the insert returns.
            v.isnull = value.isBlank() ? 1 : 0;
            if (value.isInteger()) {
                v.value.lval = value.toInteger();
            } else if (value.isReal()) {
                v.value.dval = value.toReal();
            } else if (value.isText()) {
                v.value.str.val = const_cast<char*>(value.textBytes().data());
                v.value.str.len = static_cast<int>(value.textBytes().size());
            }
            pointers[i] = &v;
        }
        // An error reported through onError fails the row even when PX_insert_record does not
        // return below 0.
        if (PX_insert_record(px, pointers.data()) < 0 || !failure.empty()) {
            closeAll();
            throw std::runtime_error("pxlib cannot write a record of " + utf8Of(path) + ": " +
                                     failure);
        }
    }
    closeAll();
    // Errors reported while closing are thrown only after all files are closed.
    if (!failure.empty()) {
        throw std::runtime_error("pxlib: " + failure);
    }
    if (memos) {
        // pxlib leaves a last single-memo block short; the engine writes whole 4 kB blocks.
        auto mb = path;
        mb.replace_extension(".MB");
        const auto size = std::filesystem::file_size(mb);
        // Rounds the size up to a multiple of 4096. For example, 5000 bytes become 8192 and 4096
        // stays 4096.
        std::filesystem::resize_file(mb, (size + 4095) / 4096 * 4096);
    }
}

void writeParadoxStudy(const std::filesystem::path& dir, const std::string& name,
                       const StudyRows& tables) {
    const TableDef defs[] = {floorTableDef(), xorosTableDef(), ownersTableDef(), dravinTableDef(),
                             genDataTableDef()};
    // At most five tables are written. Missing trailing tables are skipped and extra ones ignored.
    // Each table uses the default memo leader.
    for (std::size_t i = 0; i < tables.size() && i < 5; ++i) {
        writeParadoxTable(dir / (studyTableName(name, kStudyPartWords[i]) + ".DB"),
                          paradoxFields(defs[i]), tables[i]);
    }
}

}  // namespace dravin::test
