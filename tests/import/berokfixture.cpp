/*
 * Writes, through shapelib, a dBase table of the layout the space import reads. writeBerokTable
 * creates the file through a UTF-8 open hook, adds the given fields, then fills each row through
 * Writer. Writer converts text to cp1253 and writes raw bytes when a field's type differs from the
 * value's. A row can leave its use blank, put literal text in AREA or be marked deleted. The file
 * is closed before it is renamed to the ".DBF" name the sibling uses.
 */
#include "berokfixture.h"

#include <shapefil.h>

#include <memory>
#include <stdexcept>

#include "base/system/files.h"
#include "base/system/pathtext.h"
#include "support/numericlocale.h"
#include "text/cp1253.h"

namespace dravin::test {
namespace {

namespace fs = std::filesystem;

struct DbfCloser {
    // Lets a unique_ptr close the handle on every exit, including the runtime_errors thrown below.
    void operator()(DBFInfo* h) const { DBFClose(h); }
};

void check(int written, const std::string& what) {
    // shapelib's write calls return 0 on failure; this turns that into an exception naming the
    // field.
    if (!written) {
        throw std::runtime_error("shapelib could not write " + what);
    }
}

class Writer {
public:
    Writer(DBFHandle h, int record) : mH(h), mRecord(record) {}

    // A field of another type than the value gets the value's text as it stands.
    void text(const char* field, const std::string& utf8) {
        const int i = DBFGetFieldIndex(mH, field);
        // Only 'C' fields take the text as a string attribute; a field the list lacks (index -1)
        // is skipped without error.
        if (i >= 0 && DBFGetNativeFieldType(mH, i) == 'C') {
            check(DBFWriteStringAttribute(mH, mRecord, i, cp1253::encode(utf8).c_str()), field);
        } else if (i >= 0) {
            raw(field, cp1253::encode(utf8));
        }
    }
    void number(const char* field, std::optional<double> v) {
        const int i = DBFGetFieldIndex(mH, field);
        // A missing field gets type ' ', so nothing is written; an empty value also writes nothing
        // and leaves the field blank.
        const char type = i >= 0 ? DBFGetNativeFieldType(mH, i) : ' ';
        if (v && (type == 'N' || type == 'F')) {
            check(DBFWriteDoubleAttribute(mH, mRecord, i, *v), field);
        } else if (v && i >= 0) {
            // A non-numeric field gets the truncated integer text, e.g. 12.7 becomes "12".
            raw(field, std::to_string(static_cast<int>(*v)));
        }
    }
    void raw(const char* field, std::string bytes) {
        if (const int i = DBFGetFieldIndex(mH, field); i >= 0) {
            check(DBFWriteAttributeDirectly(mH, mRecord, i, bytes.data()), field);
        }
    }

private:
    DBFHandle mH;
    int mRecord;
};

}  // namespace

// Each entry is name, dBase type, width and decimals; writeBerokTable fills only TMHMA, BKIND,
// FLOOR, NAME, USE, AREA, ETA, BN and UN, so the rest stay blank.
std::vector<DbfField> berokFields() {
    return {
        {"TMHMA", 'C', 10, 0}, {"BKIND", 'C', 40, 0},  {"MKIND", 'C', 30, 0}, {"FLOOR", 'C', 10, 0},
        {"NAME", 'C', 5, 0},   {"USE", 'C', 20, 0},    {"AREA", 'N', 12, 2},  {"ETA", 'N', 12, 2},
        {"SE", 'N', 12, 2},    {"SZ", 'N', 12, 2},     {"ES", 'N', 12, 2},    {"P", 'N', 12, 2},
        {"BN", 'N', 6, 0},     {"MN", 'N', 6, 0},      {"UN", 'N', 6, 0},     {"EKKE", 'N', 12, 2},
        {"EKSAE", 'N', 12, 2}, {"EKAREA", 'N', 12, 2}, {"EKSM", 'N', 12, 2},  {"EKSO", 'N', 12, 2},
        {"EKSP", 'N', 12, 2},  {"EKP", 'N', 12, 2},    {"NGR", 'N', 6, 0}};
}

// shapelib's own opening takes a name in the system's narrow code page on Windows.
SAFile openUtf8(const char* name, const char* mode) {
    // The path goes through pathFromUtf8 and systemfiles::open instead of shapelib's default
    // narrow-name open.
    return reinterpret_cast<SAFile>(systemfiles::open(pathFromUtf8(name), mode));
}

fs::path writeBerokTable(const fs::path& dir, const std::vector<BerokRow>& rows,
                         const std::vector<DbfField>& fields) {
    // The sibling writes its numbers with a decimal point, whatever the tests' system;
    // shapelib's printf follows the C library's locale, which Qt took from the system.
    const ScopedNumericLocale pointNumbers("C");
    // shapelib names what it creates ".dbf"; the sibling's file is ".DBF".
    const fs::path created = dir / "B97Areas.dbf";
    const fs::path target = dir / "B97Areas.DBF";
    // Removing the old file lets the rename below take its name; fs::remove returns false without
    // error when there is none.
    fs::remove(target);
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    // Only the open hook is replaced; reading, writing and closing stay shapelib's defaults.
    hooks.FOpen = openUtf8;
    std::unique_ptr<DBFInfo, DbfCloser> h(DBFCreateLL(utf8Of(created).c_str(), "LDID/87", &hooks));
    if (!h) {
        throw std::runtime_error("shapelib could not create " + utf8Of(created));
    }
    for (const DbfField& f : fields) {
        if (DBFAddNativeFieldType(h.get(), f.name.c_str(), f.type, f.width, f.decimals) < 0) {
            throw std::runtime_error("shapelib could not add the field " + f.name);
        }
    }
    // The row index is the shapelib record number, so records are written in row order from 0.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const BerokRow& row = rows[static_cast<size_t>(r)];
        Writer w(h.get(), r);
        w.text("TMHMA", "Α");
        w.text("BKIND", "Κατοικία");
        w.text("FLOOR", row.floor);
        // NAME holds the 1-based row position, e.g. "1" for the first row.
        w.text("NAME", std::to_string(r + 1));
        w.text("USE", "χρήση");
        w.number("ETA", 3.0);
        w.number("BN", 1.0);
        if (row.use) {
            w.number("UN", *row.use);
        }
        // Non-empty text goes into the numeric AREA field as it stands; the failure tests use "x"
        // this way.
        if (!row.areaText.empty()) {
            w.raw("AREA", row.areaText);
        } else {
            w.number("AREA", row.area);
        }
        if (row.deleted) {
            check(DBFMarkRecordDeleted(h.get(), r, 1), "the deletion mark");
        }
    }
    // Closing the file first writes everything out before the rename.
    h.reset();
    // fs::rename throws filesystem_error if the rename fails.
    fs::rename(created, target);
    return target;
}

}  // namespace dravin::test
