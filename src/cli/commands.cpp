/*
 * Holds the command-line tool's command table and the bodies that work on a study without a
 * window. runCommand looks a command up by name, answers --help from the table's help texts,
 * rewrites "-o" to "--o", parses the words against the command's own options and flags, and calls
 * its body with the Context's output and error streams. Most bodies resolve the study arguments
 * and open the study through WorkingStudy. That class refuses older tables and removes a study it
 * newly made unless done() is called. The body then runs one session operation and reports on
 * ctx.out; output commands compute the study first unless --no-compute is given.
 */
#include "cli/commands.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>

#include "base/errors.h"
#include "base/system/pathtext.h"
#include "cli/arguments.h"
#include "cli/help.h"
#include "compute/coefficients.h"
#include "import/berokimport.h"
#include "import/paradox/paradoxconversion.h"
#include "reports/engine/shippedfonts.h"
#include "reports/engine/reportrenderer.h"
#include "reports/layouts/layoutfactory.h"
#include "reports/layouts/tdravinreport00.h"
#include "reports/layouts/tdravinreport06.h"
#include "reports/workbook/tableworkbook.h"
#include "session/studysession.h"
#include "settings/settingslocation.h"
#include "study/exchangefile.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "text/numericlocale.h"

namespace dravin::cli {
namespace {

// The three options shared by the plain study commands; a command that takes more lists its own
// vector instead.
const std::vector<std::string> kStudyOptions = {"studies-dir", "study", "data-dir"};

// The resolved place of one study: the studies folder, the study's name (checked for its form) and
// the folder of the master tables.
struct StudyArgs {
    std::filesystem::path studiesDir;
    std::string study;
    std::filesystem::path dataDir;
};

// Without --studies-dir, the studies folder the desktop program last used, as its settings
// file keeps it.
std::filesystem::path studiesDirectory(const Arguments& a, const Context& ctx) {
    // Presence is tested with option(), so an empty value still reaches requiredPath, which
    // refuses it as missing rather than falling back to the settings file.
    if (a.option("studies-dir")) {
        return a.requiredPath("studies-dir");
    }
    // The settings folder is derived from the program's folder. The default passed to
    // rememberedStudiesDirectory is "", so an empty result means the file names no folder.
    const std::filesystem::path ini = settingsDirectory(ctx.programDir) / kSettingsFileName;
    const std::string dir = rememberedStudiesDirectory(ini, "");
    if (!dir.empty()) {
        return pathFromUtf8(dir);
    }
    // Two messages tell apart a settings file that names no folder from a missing settings file;
    // exists with an error code treats an unreadable path as missing instead of throwing.
    std::error_code ec;
    throw UsageError(std::filesystem::exists(ini, ec)
                         ? "δεν δόθηκε --studies-dir και το αρχείο ρυθμίσεων " + utf8Of(ini) +
                               " δεν ορίζει κατάλογο μελετών"
                         : "δεν δόθηκε --studies-dir και δεν υπάρχει αρχείο ρυθμίσεων " +
                               utf8Of(ini) + " για να το ορίσει");
}

// Resolves the studies folder first, so a missing folder setting is reported before a missing
// --study.
StudyArgs studyArgs(const Arguments& a, const Context& ctx) {
    StudyArgs s;
    s.studiesDir = studiesDirectory(a, ctx);
    s.study = a.required("study");
    requireStudyNameForm(s.study);  // before any file of that name is looked for
    // Without --data-dir the master tables are looked for in the DB2 folder under the program's
    // folder.
    s.dataDir = a.pathOption("data-dir").value_or(ctx.programDir / "DB2");
    return s;
}

// is_directory with an error code gives false on any failure, so a missing path, an unreadable one
// and a plain file all get the same IoError.
void requireDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        throw IoError("Ο κατάλογος μελετών " + utf8Of(dir) + " δεν υπάρχει.");
    }
}

void requireStudy(const StudyArgs& s) {
    // The folder is checked before the study, so a missing folder is reported as such and not as a
    // missing study.
    requireDirectory(s.studiesDir);
    if (!studyExists(s.studiesDir, s.study)) {
        throw IoError("Δεν υπάρχει μελέτη «" + s.study + "» στον κατάλογο " + utf8Of(s.studiesDir) + ".");
    }
}

// Tables of the older program are converted only when asked.
void refuseOlderTables(const StudyArgs& s) {
    // The study's own tables are checked first, so when both need converting, the study is what
    // gets reported.
    if (ParadoxConversion::forStudy(s.studiesDir, s.study).needed()) {
        throw IoError("Η μελέτη «" + s.study + "» στον κατάλογο " + utf8Of(s.studiesDir) +
                      " είναι του παλαιότερου προγράμματος· μετατρέψτε την πρώτα με convert-paradox.");
    }
    std::error_code ec;
    // The master folder is checked only when it is a directory; a missing one is left to the later
    // steps, which go on without master tables.
    if (std::filesystem::is_directory(s.dataDir, ec) &&
        ParadoxConversion::forMasters(s.dataDir).needed()) {
        throw IoError("Οι βασικοί πίνακες στον κατάλογο " + utf8Of(s.dataDir) +
                      " είναι του παλαιότερου προγράμματος· μετατρέψτε τους πρώτα με "
                      "convert-paradox --data-dir.");
    }
}

// Keeps what the entry rules would tell the user, for the one line on stderr.
class MessagePrompter final : public Prompter {
public:
    void inform(const std::string& text) override { mMessage = text; }
    void error(const std::string& text) override { mMessage = text; }
    // There is no one to ask in a command, so every question the rules raise is answered No.
    Answer confirm(const std::string&, bool) override { return Answer::No; }
    void clear() noexcept { mMessage.clear(); }
    // Line breaks become spaces, so the text fits the one stderr line: "a\r\nb" becomes "a  b".
    std::string message() const {
        std::string line = mMessage;
        for (char& c : line) {
            if (c == '\r' || c == '\n') {
                c = ' ';
            }
        }
        return line;
    }

private:
    // Both inform and error overwrite this, so only the latest text is kept.
    std::string mMessage;
};

// A command is one run and never undone: its session keeps no undo history.
constexpr auto kNoUndo = StudySession::Undo::None;

// The study as the program works on it: the session over its tables, the master tables
// open when their directory exists. A study this command made and then failed on is
// removed again, so that a failure leaves nothing behind.
class WorkingStudy {
public:
    // Existing requires the study to be present already; MayBeNew requires only the studies folder
    // and leaves it to the session whether the study is made.
    enum class Need { Existing, MayBeNew };

    // What opening the study made again is said on notes.
    WorkingStudy(const StudyArgs& s, Need need, std::ostream& notes) : mArgs(s) {
        // Every check runs before a table is opened, so a refused command has opened nothing.
        if (need == Need::Existing) {
            requireStudy(s);
        } else {
            requireDirectory(s.studiesDir);
        }
        refuseOlderTables(s);
        mSession.openMasters(s.dataDir);
        mSession.open(s.studiesDir, s.study);
        // A notice that tables were remade is written to notes as one prefixed line.
        if (const std::string notice = data().remadeTablesNotice(); !notice.empty()) {
            notes << "dravin-cli: " << notice << "\n";
            mPrompter.clear();  // a note, not the reason of a later refusal
        }
    }
    // This also runs while an exception unwinds out of a command, which is how a failed command
    // drops a study it made; after done(), nothing is discarded.
    ~WorkingStudy() {
        if (!mDone) {
            mSession.discardNew();
        }
    }
    WorkingStudy(const WorkingStudy&) = delete;
    WorkingStudy& operator=(const WorkingStudy&) = delete;

    // The command succeeded: what it made stays.
    void done() noexcept { mDone = true; }
    StudySession& session() noexcept { return mSession; }
    TDravinDataT& data() noexcept { return mSession.data(); }

    // A new study without the master tables starts with empty floors and kinds.
    void noteMissingMasters(std::ostream& out) {
        // Only a study opened as new in this run is reported. A closed FloorTo stands for master
        // tables that were not found, as in cmdInitParams.
        if (mSession.openedNew() && !data().FloorTo.isOpen()) {
            out << "Οι βασικοί πίνακες δεν βρέθηκαν στον κατάλογο " << utf8Of(mArgs.dataDir)
                << "· οι πίνακες ορόφων και ειδών χώρου της μελέτης «" << mArgs.study
                << "» ξεκινούν κενοί.\n";
        }
    }
    // Runs an operation; a refusal the rules explained becomes that explanation.
    template <typename F>
    auto run(F operation) {
        // Returns whatever the operation returns. An AbortError with no kept message is rethrown
        // as it is; with one, it becomes an Error carrying the prompter's one-line text.
        try {
            return operation();
        } catch (const AbortError&) {
            if (mPrompter.message().empty()) {
                throw;
            }
            throw Error(mPrompter.message());
        }
    }

    // The rule of every output of the shares: computed first (from the first record)
    // unless --no-compute, which is then said in one line on stderr.
    void computeBeforeOutput(const Arguments& a, Context& ctx) {
        // With --no-compute, a study that was never computed is refused; the presence of the
        // grand-total record marks a past computation.
        const bool automatic = !a.flag("no-compute");
        if (!automatic && !hasGrandTotal()) {
            throw Error("Η μελέτη «" + mArgs.study +
                        "» δεν έχει υπολογιστεί ποτέ· παραλείψτε το --no-compute ή τρέξτε πρώτα compute.");
        }
        // Positioning on the first record is what makes the computation start there; the second
        // first() puts the cursor back at the top for the writer that follows.
        data().DravinT.first();
        // A true result from the session means the shares were not computed for this output, and
        // one warning line goes to stderr.
        if (run([&] { return mSession.computeBeforeOutput(automatic); })) {
            ctx.err << "dravin-cli: τα ποσοστά δεν υπολογίστηκαν για αυτή την έξοδο και ίσως δεν "
                       "συμφωνούν με τα δεδομένα.\n";
        }
        data().DravinT.first();
    }

private:
    // True when the spaces table holds the record keyed by the grand-total floor and kind.
    bool hasGrandTotal() {
        return data().DravinT.findKey(
            {Value::integer(kGrandTotalFloor), Value::integer(kGrandTotalXoros)});
    }

    // A reference: the StudyArgs passed in must outlive this object, as each command's local does.
    const StudyArgs& mArgs;
    // Declared before mSession because the session is built with a reference to it, and members
    // are constructed in declaration order.
    MessagePrompter mPrompter;
    StudySession mSession{mPrompter, kNoUndo};
    bool mDone = false;
};

// The whole text must be a decimal int32: "12" and "-1" pass, while "", "+5", " 12", "12a" and
// "99999999999" fail, the last as out of range.
std::int32_t parseInteger(const std::string& text, const std::string& what) {
    std::int32_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        throw UsageError(what + " θέλει ακέραιο αριθμό, όχι «" + text + "»");
    }
    return v;
}

void cmdNew(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs s = studyArgs(a, ctx);
    WorkingStudy study(s, WorkingStudy::Need::MayBeNew, ctx.err);
    // done() comes straight after opening, so a newly made study stays even if the note or the
    // output line after it fails.
    study.done();
    study.noteMissingMasters(ctx.out);
    ctx.out << "Η μελέτη «" << s.study << "» είναι έτοιμη στον κατάλογο " << utf8Of(s.studiesDir)
            << ".\n";
}

void cmdCompute(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs s = studyArgs(a, ctx);
    WorkingStudy study(s, WorkingStudy::Need::Existing, ctx.err);
    // The record count printed at the end is read from this same table after the computation.
    Table& spaces = study.data().DravinT;
    spaces.first();
    // --at moves the cursor to that record so the computation starts there; without it, the
    // first() above leaves the start at the first record.
    if (const auto at = a.option("at")) {
        // FLOOR,KIND,NUMBER; an empty part is blank.
        std::vector<Value> key;
        // A comma is appended so that the loop also takes the last part: "1,10,1" gives 1, 10 and
        // 1, and "1,10," gives 1, 10 and a blank value.
        std::string rest = *at + ",";
        for (size_t pos; (pos = rest.find(',')) != std::string::npos; rest.erase(0, pos + 1)) {
            const std::string part = rest.substr(0, pos);
            key.push_back(part.empty() ? Value() : Value::integer(parseInteger(part, "--at")));
        }
        // A key with fewer or more than three parts, such as "1,10", is refused before any lookup.
        if (key.size() != 3) {
            throw UsageError("το --at θέλει ΟΡΟΦΟΣ,ΕΙΔΟΣ,ΑΡΙΘΜΟΣ");
        }
        // A well-formed key with no matching record is an Error, not a usage error.
        if (!spaces.findKey(key)) {
            throw Error("Η μελέτη δεν έχει εγγραφή " + *at + ".");
        }
    }
    study.run([&] { study.session().compute(); });
    ctx.out << "Υπολογίστηκε η μελέτη «" << s.study << "»: " << spaces.recordCount() << " εγγραφές.\n";
}

// from_chars reads the C format whatever the locale: "1.5" and "1e2" pass, while "1,5" stops at
// the comma and fails the end check.
double parseNumber(const std::string& text, const std::string& what) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        throw UsageError(what + " θέλει αριθμό, όχι «" + text + "»");
    }
    return v;
}

// Text measuring and painting need a GUI application; without a display the
// offscreen platform serves.
void ensureGuiApplication() {
    // Returns at once when any Qt application exists, so a second call builds no second one.
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    // A platform already set in QT_QPA_PLATFORM is kept; only an unset or empty one becomes
    // offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's notes on the headless set-up are no failures; stderr keeps to one line.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Debug, info and warning messages are dropped, and critical and fatal ones print as one
        // prefixed line.
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "dravin-cli: %s\n", qPrintable(message));
        }
    });
    // argc and argv are static because a Qt application keeps referring to them for its whole
    // life, and the app itself is static so it lasts until the process ends.
    static int argc = 1;
    static char name[] = "dravin-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // Fonts and number texts are set only after the application exists, since they need it.
    useShippedFonts();
    useCNumberTexts();  // Qt took the system's, whose decimal mark may be a comma
}

// Refused before the study is touched, since a first output computes it.
void requireTargetDirectory(const std::filesystem::path& target) {
    // A bare file name has an empty parent and goes to the current folder, which is not checked;
    // "out/demo.pdf" needs "out" to exist.
    if (const auto dir = target.parent_path();
        !dir.empty() && !std::filesystem::is_directory(dir)) {
        throw IoError("Ο κατάλογος " + utf8Of(dir) + " δεν υπάρχει.");
    }
}

void cmdReport(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs s = studyArgs(a, ctx);
    // The owners' summary, or a table variant.
    const bool owners = a.flag("owners");
    // Exactly one of --owners and --variant is allowed: equal presence means both were given or
    // neither was.
    if (owners == a.option("variant").has_value()) {
        throw UsageError("το report θέλει ένα από τα --variant ΚΩΔΙΚΟΣ και --owners");
    }
    // With --owners the code is set to -1; only a variant code is checked against the range and
    // passed to createReportLayout.
    const int code = owners ? -1 : parseInteger(*a.option("variant"), "--variant");
    // Variant codes run from 0 to 13 inclusive, so 14 or -2 is refused.
    if (!owners && (code < 0 || code > 13)) {
        throw UsageError("το --variant θέλει παραλλαγή πίνακα από 0 έως 13");
    }
    const auto pdf = a.pathOption("pdf");
    const auto png = a.pathOption("png");
    // Exactly one output kind is allowed, PDF or PNG, by the same equal-presence test.
    if (pdf.has_value() == png.has_value()) {
        throw UsageError("το report θέλει ένα από τα --pdf ΑΡΧΕΙΟ και --png ΠΡΟΘΕΜΑ");
    }
    ReportOptions options;
    // The family is set now, but whether it is installed can be asked only once the GUI
    // application exists, further down.
    if (const auto font = a.option("font")) {
        options.printFont.setFamily(QString::fromStdString(*font));
    }
    if (const auto size = a.option("font-size")) {
        const double points = parseNumber(*size, "--font-size");
        if (points <= 0) {
            throw UsageError("το --font-size θέλει αριθμό πάνω από το μηδέν");
        }
        options.printFont.setPointSizeF(points);
    }
    // Without --line-spacing, both spacing fields keep the defaults of ReportOptions.
    if (const auto spacing = a.option("line-spacing")) {
        options.useLineSpacing = true;
        options.lineSpacing = parseNumber(*spacing, "--line-spacing");
    }

    requireTargetDirectory(pdf ? *pdf : *png);

    // The study is opened before Qt is started, so a missing study is refused without a GUI
    // application.
    WorkingStudy study(s, WorkingStudy::Need::Existing, ctx.err);
    ensureGuiApplication();
    if (const auto font = a.option("font")) {
        // QFontInfo gives the family Qt actually matched. A difference from the requested name,
        // ignoring case, means a substitute, which is warned about but not refused.
        const QString used = QFontInfo(options.printFont).family();
        if (used.compare(options.printFont.family(), Qt::CaseInsensitive) != 0) {
            ctx.err << "dravin-cli: η γραμματοσειρά " << *font
                    << " δεν είναι εγκατεστημένη· ο πίνακας τυπώνεται με " << used.toStdString()
                    << ".\n";
        }
    }
    study.computeBeforeOutput(a, ctx);
    // --owners takes the owners' layout; otherwise the factory builds the layout of the variant
    // code.
    const std::unique_ptr<TDravinReport00> layout =
        owners ? std::make_unique<TDravinReport06>(study.data(), options)
               : createReportLayout(study.data(), code, options);
    // The layout is generated once, and the renderer draws its pages for either output.
    const ReportRenderer renderer(layout->generate());
    if (pdf) {
        renderer.writePdf(QString::fromStdString(utf8Of(*pdf)), layout->title());
        ctx.out << "Γράφτηκαν " << renderer.pageCount() << " σελίδες στο " << utf8Of(*pdf) << "\n";
        return;
    }
    // At 150 dots per inch, an A4 page becomes an image of about 1240 by 1754 pixels.
    constexpr double kDotsPerInch = 150;
    for (int i = 0; i < renderer.pageCount(); ++i) {
        // Pages are numbered from 1: the prefix "owners" gives owners-1.png, owners-2.png and so
        // on. The first page that fails to save stops the command, and the earlier pages stay
        // written.
        const std::string file = utf8Of(*png) + "-" + std::to_string(i + 1) + ".png";
        if (!renderer.pageImage(i, kDotsPerInch).save(QString::fromStdString(file), "PNG")) {
            throw IoError("Η εικόνα σελίδας " + file + " δεν μπόρεσε να γραφτεί.");
        }
        ctx.out << file << "\n";
    }
}

void cmdShow(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs s = studyArgs(a, ctx);
    WorkingStudy study(s, WorkingStudy::Need::Existing, ctx.err);
    printSpaces(study.data(), ctx.out);
}

// The repetition itself copies nothing, without a word, onto a floor it does not know.
void requireFloor(const Table& floors, int floor, const std::string& owner, const char* role) {
    // rowWithKey gives a negative row when no IDFloor matches. The message names the table's owner
    // and the role the floor was wanted for.
    if (rowWithKey(floors, "IDFloor", Value::integer(floor)) < 0) {
        throw Error(owner + " δεν έχει όροφο " + std::to_string(floor) + " " + role +
                    "· δεν αντιγράφηκε τίποτα.");
    }
}

void cmdRepeatFloor(const Arguments& a, Context& ctx) {
    a.expectPositional(2, "τους ορόφους ΑΠΟ και ΣΕ");
    const int source = parseInteger(a.positional()[0], "FROM");
    const int target = parseInteger(a.positional()[1], "TO");
    const StudyArgs s = studyArgs(a, ctx);
    WorkingStudy study(s, WorkingStudy::Need::Existing, ctx.err);
    // The source floor need only be in the study; the target floor must be in the study and, when
    // the master tables are open, in the master floor table as well.
    requireFloor(study.data().FloorT, source, "Η μελέτη «" + s.study + "»", "για να επαναληφθεί");
    requireFloor(study.data().FloorT, target, "Η μελέτη «" + s.study + "»", "για να δεχτεί την επανάληψη");
    if (study.data().FloorTo.isOpen()) {
        requireFloor(study.data().FloorTo, target,
                     "Ο βασικός πίνακας ορόφων στον κατάλογο " + utf8Of(s.dataDir),
                 "για να δεχτεί την επανάληψη");
    }
    // The number of spaces added is the difference in record counts before and after the
    // repetition.
    const int before = study.data().DravinT.recordCount();
    study.run([&] { study.session().repeatFloor(source, target); });
    ctx.out << "Ο όροφος " << source << " επαναλήφθηκε στον όροφο " << target << ": "
            << study.data().DravinT.recordCount() - before << " χώροι προστέθηκαν.\n";
}

void cmdExport(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs s = studyArgs(a, ctx);
    // Every format check runs before the study is opened, so a wrong command line touches no
    // study.
    const std::string format = a.required("format");
    if (format != "json" && format != "csv" && format != "xlsx") {
        throw UsageError("το --format είναι json, csv ή xlsx");
    }
    const auto file = a.pathOption("o");
    if (format == "xlsx" && !file) {
        throw UsageError("το --format xlsx γράφει αρχείο: δώστε -o ΑΡΧΕΙΟ");
    }
    // json writes the study as it stands and is never computed, so --no-compute has no meaning for
    // it.
    if (format == "json" && a.flag("no-compute")) {
        throw UsageError("το --no-compute είναι για csv και xlsx: το json είναι η μελέτη όπως είναι");
    }
    if (file) {
        requireTargetDirectory(*file);
    }
    WorkingStudy study(s, WorkingStudy::Need::Existing, ctx.err);
    // The exchange file is a copy of the study as it stands; the others show its shares.
    if (format != "json") {
        study.computeBeforeOutput(a, ctx);
    }
    if (format == "xlsx") {
        writeTableWorkbook(study.data(), *file);
        ctx.out << "Ο πίνακας της μελέτης «" << s.study << "» γράφτηκε στο " << utf8Of(*file) << "\n";
        return;
    }
    const auto write = [&](std::ostream& out) {
        if (format == "json") {
            exportStudyJson(study.data(), out);
        } else {
            exportSpacesCsv(study.data(), out);
        }
    };
    if (file) {
        // Binary mode leaves line ends as written, and trunc replaces any existing file.
        std::ofstream out(*file, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw IoError("Το αρχείο " + utf8Of(*file) + " δεν μπορεί να δημιουργηθεί.");
        }
        write(out);
        // close() flushes the stream, so a write failure such as a full disk may show in its state
        // only after this.
        out.close();
        if (!out) {
            throw IoError("Το αρχείο " + utf8Of(*file) + " δεν μπορεί να γραφτεί.");
        }
    } else {
        write(ctx.out);
    }
}

void cmdLoad(const Arguments& a, Context& ctx) {
    a.expectPositional(1, "το αρχείο ανταλλαγής που θα φορτωθεί");
    const StudyArgs s = studyArgs(a, ctx);
    const std::string file = a.positional()[0];
    // The file is opened before the study, so an unreadable file makes no new study.
    std::ifstream in(pathFromUtf8(file), std::ios::binary);
    if (!in) {
        throw IoError("Το αρχείο " + file + " δεν μπορεί να διαβαστεί.");
    }
    WorkingStudy study(s, WorkingStudy::Need::MayBeNew, ctx.err);
    loadStudyJson(study.data(), in);
    // done() comes only after the load returns; if loadStudyJson throws, the destructor discards a
    // study this command made.
    study.done();
    ctx.out << "Το " << file << " φορτώθηκε στη μελέτη «" << s.study << "».\n";
}

// Copies without opening the source as a WorkingStudy: only the master tables are opened, and
// SaveStudyAs works from the two names and folders.
void cmdSaveAs(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs source = studyArgs(a, ctx);
    // The target starts as a copy of the source, so it keeps the same data folder, then takes
    // --to-dir and --to-study.
    StudyArgs target = source;
    target.studiesDir = a.requiredPath("to-dir");
    target.study = a.required("to-study");
    // The source must exist, and the target's folder must already be a folder.
    requireStudy(source);
    requireDirectory(target.studiesDir);
    MessagePrompter prompter;
    // A bare session with its own prompter, outside WorkingStudy, so no study is discarded on
    // failure here.
    StudySession session(prompter, kNoUndo);
    session.openMasters(source.dataDir);
    session.data().SaveStudyAs(source.studiesDir, source.study, target.studiesDir, target.study);
    ctx.out << "Η μελέτη «" << source.study << "» αποθηκεύτηκε ως «" << target.study << "» στον κατάλογο "
            << utf8Of(target.studiesDir) << ".\n";
}

void cmdDelete(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs s = studyArgs(a, ctx);
    // Checked first, so a missing study is an IoError instead of whatever the session's removal
    // would do.
    requireStudy(s);
    MessagePrompter prompter;
    StudySession session(prompter, kNoUndo);
    session.remove(s.studiesDir, s.study);
    ctx.out << "Η μελέτη «" << s.study << "» διαγράφηκε από τον κατάλογο " << utf8Of(s.studiesDir)
            << ".\n";
}

void cmdInitParams(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs s = studyArgs(a, ctx);
    WorkingStudy study(s, WorkingStudy::Need::Existing, ctx.err);
    // init-params needs the master tables, while the other study commands go on without them.
    if (!study.data().FloorTo.isOpen()) {
        throw IoError("Ο κατάλογος βασικών πινάκων " + utf8Of(s.dataDir) + " δεν υπάρχει.");
    }
    study.session().initParameters();
    ctx.out << "Οι παράμετροι της μελέτης «" << s.study << "» αρχικοποιήθηκαν από τον κατάλογο "
            << utf8Of(s.dataDir) << ".\n";
}

// The sibling's table lies in the studies directory unless --from names another.
void cmdImportBerok(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    const StudyArgs s = studyArgs(a, ctx);
    // --from defaults to the studies folder.
    const std::filesystem::path from = a.pathOption("from").value_or(s.studiesDir);
    WorkingStudy study(s, WorkingStudy::Need::Existing, ctx.err);
    study.session().openSiblingTable(from);
    study.run([&] { study.session().importSpaces(); });
    // The count printed is the size of the spaces table after the import has replaced its spaces.
    ctx.out << "Εισήχθησαν " << study.data().DravinT.recordCount() << " χώροι από το "
            << utf8Of(study.session().berok().BerokT.filePath()) << " στη μελέτη «" << s.study
            << "».\n";
}

// Converts the tables of the older program: those of a study, or the master tables of a
// data directory, or both; prints what was converted and where the originals are.
void cmdConvertParadox(const Arguments& a, Context& ctx) {
    a.expectPositional(0, "καμία άλλη λέξη");
    // --study or --studies-dir selects the study part and --data-dir selects the master part; both
    // may be given in one run.
    const bool studyPart = a.option("study") || a.option("studies-dir");
    const auto dataDir = a.option("data-dir");
    if (!studyPart && !dataDir) {
        throw UsageError("το convert-paradox θέλει --study (και --studies-dir) ή --data-dir");
    }
    std::vector<std::pair<std::string, ParadoxConversion>> conversions;
    if (dataDir) {
        std::error_code ec;
        // --data-dir is read directly here, without studyArgs, so it has no DB2 default.
        const std::filesystem::path masters = pathFromUtf8(*dataDir);
        if (!std::filesystem::is_directory(masters, ec)) {
            throw IoError("Ο κατάλογος βασικών πινάκων " + *dataDir + " δεν υπάρχει.");
        }
        conversions.emplace_back("τους βασικούς πίνακες στον κατάλογο " + *dataDir,
                                 ParadoxConversion::forMasters(masters));
    }
    if (studyPart) {
        // The study part also skips studyArgs, so the studies folder and name are resolved and
        // checked on their own.
        const std::string study = a.required("study");
        const std::filesystem::path studiesDir = studiesDirectory(a, ctx);
        requireDirectory(studiesDir);
        if (!studyExists(studiesDir, study)) {
            throw IoError("Δεν υπάρχει μελέτη «" + study + "» στον κατάλογο " + utf8Of(studiesDir) + ".");
        }
        conversions.emplace_back("τη μελέτη «" + study + "»",
                                 ParadoxConversion::forStudy(studiesDir, study));
    }
    // The masters are handled before the study because they were added first; a conversion that is
    // not needed prints a line instead of running.
    for (auto& [what, conversion] : conversions) {
        if (!conversion.needed()) {
            ctx.out << "Δεν υπάρχουν πίνακες του παλαιότερου προγράμματος για " << what << ".\n";
            continue;
        }
        ctx.out << conversion.run().text();
    }
}

// What an option means wherever a command takes it; a command may say more of one.
const std::map<std::string, HelpEntry>& optionHelp() {
    // Built once on first call. helpOf looks entries up with at(), so every option a command lists
    // without its own text must be here.
    static const std::map<std::string, HelpEntry> texts = {
        {"studies-dir",
         {"--studies-dir S",
          "ο κατάλογος μελετών· χωρίς αυτή, ο κατάλογος που ορίζει το αρχείο ρυθμίσεων "
          "DRAVIN.INI του προγράμματος (ο τελευταίος που χρησιμοποιήθηκε)"}},
        {"study", {"--study N", "η μελέτη: το αρχείο σήμανσης N.DVT και οι πίνακές της στον S"}},
        {"data-dir",
         {"--data-dir D",
          "οι πίνακες παραμέτρων DrvFloor.DB και DrvXoros.DB· εξ ορισμού ο φάκελος DB2 του "
          "καταλόγου του προγράμματος"}},
        {"no-compute",
         {"--no-compute",
          "γράφει τη μελέτη όπως είναι αντί να την υπολογίσει πρώτα, και λέει στο standard "
          "error ότι τα ποσοστά της ίσως δεν συμφωνούν με τα στοιχεία της· μελέτη που δεν "
          "υπολογίστηκε ποτέ δεν γίνεται δεκτή"}},
        {"o", {"-o FILE", "το αρχείο που γράφεται· χωρίς αυτή, το standard output"}},
    };
    return texts;
}

// run receives Arguments already parsed against options and flags, so a body sees only the names
// listed here.
struct Command {
    std::function<void(const Arguments&, Context&)> run;
    const char* synopsis;
    const char* summary;
    std::vector<std::string> options;  // those that take a value, in the order of the help
    std::vector<std::string> flags = {};
    std::vector<HelpEntry> arguments = {};
    std::map<std::string, HelpEntry> optionTexts = {};  // beside or instead of optionHelp()
    std::vector<std::string> examples = {};
};

// Reads a default ExchangeLimits, so the help text follows whatever defaults it has.
std::string loadFileHelp() {
    const ExchangeLimits limits;
    return "το αρχείο ανταλλαγής που διαβάζεται (/dev/stdin για το standard input)· αρχείο "
           "πάνω από " +
           std::to_string(limits.megabytes) +
           " MB, με βάθος μεγαλύτερο από του τύπου ή με περισσότερες από " +
           std::to_string(limits.records) + " εγγραφές απορρίπτεται πριν διαβαστεί ολόκληρο";
}

const std::map<std::string, Command>& commands() {
    // Built once on first call. Being a std::map, it lists commands in the byte order of their
    // names, not in the order written here.
    static const std::map<std::string, Command> table = {
        {"new",
         {.run = cmdNew,
          .synopsis = "new [--studies-dir S] --study N [--data-dir D]",
          .summary = "Δημιουργεί κενή μελέτη με τις παραμέτρους ορόφων και ειδών χώρων των "
                     "πινάκων παραμέτρων. Χωρίς πίνακες παραμέτρων η μελέτη παίρνει κενούς "
                     "πίνακες ορόφων και ειδών και η εντολή το λέει. Μελέτη που υπάρχει μένει "
                     "όπως είναι.",
          .options = kStudyOptions,
          .examples = {"new --studies-dir ~/meletes --study POLYKATOIKIA"}}},
        {"export",
         {.run = cmdExport,
          .synopsis = "export [--studies-dir S] --study N --format json|csv|xlsx [-o FILE] "
                      "[--no-compute]",
          .summary = "Γράφει τη μελέτη: ως json, το αρχείο ανταλλαγής των πέντε πινάκων της "
                     "όπως είναι· ως csv, τις στήλες των πλεγμάτων του προγράμματος με τους "
                     "τίτλους τους, ορόφους, είδη και ιδιοκτήτες με το όνομά τους, τις γραμμές "
                     "συνόλων με το όνομά τους στην πρώτη στήλη· ως xlsx, βιβλίο εργασίας με τον "
                     "πλήρη πίνακα, τους ιδιοκτήτες και τις παραμέτρους. Τα csv και xlsx "
                     "υπολογίζονται πρώτα.",
          .options = {"studies-dir", "study", "data-dir", "format", "o"},
          .flags = {"no-compute"},
          .optionTexts = {{"format", {"--format F", "json, csv ή xlsx"}},
                          {"o",
                           {"-o FILE",
                            "το αρχείο που γράφεται· χωρίς αυτή, το standard output "
                            "(json, csv)· το xlsx τη χρειάζεται"}}},
          .examples = {"export --studies-dir ~/meletes --study DEMO --format csv -o demo.csv",
                       "export --study DEMO --format json > demo.json"}}},
        {"load",
         {.run = cmdLoad,
          .synopsis = "load [--studies-dir S] --study N FILE [--data-dir D]",
          .summary = "Διαβάζει αρχείο ανταλλαγής (το JSON που γράφει η export) στη μελέτη, "
                     "στη θέση των πινάκων της· η μελέτη δημιουργείται όταν χρειάζεται.",
          .options = kStudyOptions,
          .arguments = {{"FILE", loadFileHelp()}},
          .examples = {"load --studies-dir ~/meletes --study DEMO "
                       "/usr/share/doc/dravin/examples/demo-study.json"}}},
        {"save-as",
         {.run = cmdSaveAs,
          .synopsis = "save-as [--studies-dir S] --study N --to-dir S2 --to-study N2",
          .summary = "Αντιγράφει τη μελέτη με άλλο όνομα ή σε άλλο κατάλογο, ολόκληρη ή "
                     "καθόλου.",
          .options = {"studies-dir", "study", "data-dir", "to-dir", "to-study"},
          .optionTexts = {{"to-dir", {"--to-dir S2", "ο κατάλογος του αντιγράφου"}},
                          {"to-study", {"--to-study N2", "το όνομα του αντιγράφου"}}},
          .examples = {"save-as --studies-dir ~/meletes --study DEMO --to-dir ~/meletes "
                       "--to-study DEMO2"}}},
        {"delete",
         {.run = cmdDelete,
          .synopsis = "delete [--studies-dir S] --study N",
          .summary = "Διαγράφει τους πίνακες της μελέτης και το αρχείο σήμανσής της.",
          .options = kStudyOptions,
          .examples = {"delete --studies-dir ~/meletes --study DEMO2"}}},
        {"compute",
         {.run = cmdCompute,
          .synopsis = "compute [--studies-dir S] --study N [--data-dir D] [--at FLOOR,KIND,NUMBER]",
          .summary = "Υπολογίζει κάθε παράγωγη στήλη της μελέτης και τις γραμμές συνόλων της, "
                     "ξεκινώντας από τον πρώτο της χώρο. Υπολογισμός που σταματά στη μέση "
                     "αφήνει τη μελέτη όπως ήταν.",
          .options = {"studies-dir", "study", "data-dir", "at"},
          .optionTexts = {{"at",
                           {"--at FLOOR,KIND,NUMBER",
                            "ξεκινά από εκείνον τον χώρο, που τότε παίρνει τα υπόλοιπα "
                            "στρογγυλοποίησης όταν το είδος του είναι κάτω από 20· κενό NUMBER "
                            "σημαίνει κενό αριθμό"}}},
          .examples = {"compute --studies-dir ~/meletes --study DEMO",
                       "compute --studies-dir ~/meletes --study DEMO --at 1,10,1"}}},
        {"report",
         {.run = cmdReport,
          .synopsis = "report [--studies-dir S] --study N (--variant CODE | --owners) "
                      "(--pdf FILE | --png PREFIX) [--font NAME] [--font-size PT] "
                      "[--line-spacing MM] [--no-compute]",
          .summary = "Σχεδιάζει τον πίνακα (ΠΙΝΑΚΑΣ ΑΝΑΛΟΓΙΣΜΟΥ) όπως τον δείχνει η "
                     "προεπισκόπηση, ή τη σύνοψη των ιδιοκτητών, αφού τον υπολογίσει.",
          .options = {"studies-dir", "study", "data-dir", "variant", "pdf", "png", "font",
                      "font-size", "line-spacing"},
          .flags = {"owners", "no-compute"},
          .optionTexts =
              {{"variant",
                {"--variant CODE",
                 "η μορφή του πίνακα: 0-3 σύντομος, 4-7 εκτεταμένος, 8-11 πλήρης μεγάλος, "
                 "12-13 πλήρης A4· οι μονοί κωδικοί τυπώνουν τα σύνολα ορόφων"}},
               {"owners", {"--owners", "η σύνοψη των ιδιοκτητών (A4 όρθιο) αντί για τον πίνακα"}},
               {"pdf", {"--pdf FILE", "γράφει τις σελίδες σε αυτό το αρχείο PDF"}},
               {"png", {"--png PREFIX", "γράφει PREFIX-1.png, PREFIX-2.png ... σε 150 dpi"}},
               {"font", {"--font NAME", "η γραμματοσειρά του πίνακα"}},
               {"font-size", {"--font-size PT", "το μέγεθός της σε στιγμές"}},
               {"line-spacing", {"--line-spacing MM", "το ύψος μιας γραμμής σε χιλιοστά"}}},
          .examples = {"report --studies-dir ~/meletes --study DEMO --variant 1 --pdf demo.pdf",
                       "report --study DEMO --owners --png owners"}}},
        {"show",
         {.run = cmdShow,
          .synopsis = "show [--studies-dir S] --study N",
          .summary = "Τυπώνει τον πίνακα χώρων όπως είναι, μία εγγραφή ανά γραμμή με τα πεδία "
                     "της χωρισμένα με tab, μαζί με τις γραμμές συνόλων.",
          .options = kStudyOptions,
          .examples = {"show --studies-dir ~/meletes --study DEMO"}}},
        {"repeat-floor",
         {.run = cmdRepeatFloor,
          .synopsis = "repeat-floor [--studies-dir S] --study N FROM TO",
          .summary = "Αντιγράφει τους χώρους του ορόφου FROM στον όροφο TO, χωρίς ιδιοκτήτες· "
                     "τα ποσοστά τους έρχονται με τον επόμενο υπολογισμό. Όροφος που η μελέτη "
                     "δεν έχει δεν γίνεται δεκτός και δεν αντιγράφεται τίποτα.",
          .options = kStudyOptions,
          .arguments = {{"FROM",
                         "ο όροφος του οποίου οι χώροι αντιγράφονται, με τον αριθμό του (0 "
                         "το ισόγειο, -1 το υπόγειο)"},
                        {"TO", "ο όροφος που δέχεται τα αντίγραφα"}},
          .examples = {"repeat-floor --studies-dir ~/meletes --study DEMO 1 2"}}},
        {"import-berok",
         {.run = cmdImportBerok,
          .synopsis = "import-berok [--studies-dir S] --study N [--from DIR]",
          .summary = "Αντικαθιστά τους χώρους της μελέτης με εκείνους του πίνακα "
                     "B97Areas.DBF του αδελφού προγράμματος.",
          .options = {"studies-dir", "study", "data-dir", "from"},
          .optionTexts = {{"from",
                           {"--from DIR",
                            "ο φάκελος του B97Areas.DBF· εξ ορισμού ο κατάλογος "
                            "μελετών"}}},
          .examples = {"import-berok --studies-dir ~/meletes --study DEMO --from ~/berok"}}},
        {"convert-paradox",
         {.run = cmdConvertParadox,
          .synopsis = "convert-paradox ([--studies-dir S] --study N | --data-dir D)",
          .summary = "Μετατρέπει μελέτη, ή τους πίνακες παραμέτρων, που κράτησε το παλαιότερο "
                     "πρόγραμμα ως πίνακες Paradox, σε πίνακες αυτού του προγράμματος· τα αρχικά "
                     "φυλάγονται σε φάκελο δίπλα τους.",
          .options = kStudyOptions,
          .optionTexts = {{"data-dir", {"--data-dir D", "ο φάκελος των πινάκων παραμέτρων που μετατρέπονται"}}},
          .examples = {"convert-paradox --studies-dir ~/meletes --study PALIA",
                       "convert-paradox --data-dir ~/DB2"}}},
        {"init-params",
         {.run = cmdInitParams,
          .synopsis = "init-params [--studies-dir S] --study N [--data-dir D]",
          .summary = "Ξαναγράφει τις παραμέτρους ορόφων και ειδών χώρων της μελέτης από τους "
                     "πίνακες παραμέτρων.",
          .options = kStudyOptions,
          .examples = {"init-params --studies-dir ~/meletes --study DEMO"}}},
    };
    return table;
}

// Options come in the command's own order and flags after them. Each text is the command's own
// when optionTexts has one, and the shared one otherwise.
CommandHelp helpOf(const Command& c) {
    CommandHelp help{c.synopsis, c.summary, c.arguments, {}, c.examples};
    std::vector<std::string> names = c.options;
    names.insert(names.end(), c.flags.begin(), c.flags.end());
    for (const std::string& name : names) {
        const auto own = c.optionTexts.find(name);
        help.options.push_back(own != c.optionTexts.end() ? own->second : optionHelp().at(name));
    }
    return help;
}

// Any word equal to --help or -h asks for help wherever it stands, even where an option's value
// would go: "--study -h" shows help.
bool asksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& w) { return w == "--help" || w == "-h"; });
}

}  // namespace

std::string usage() {
    std::string text =
        "χρήση: dravin-cli COMMAND [OPTIONS]\n"
        "       dravin-cli COMMAND --help\n\n" +
        wrapText("Δουλεύει στις μελέτες του προγράμματος dravin χωρίς παράθυρο.", 0) +
        "\n\nεντολές:\n";
    // One synopsis per line, in the map's name order.
    for (const auto& [name, c] : commands()) {
        text += "  dravin-cli " + std::string(c.synopsis) + "\n";
    }
    return text + "\n" +
           wrapText(
               "Χωρίς --studies-dir μια εντολή δουλεύει στον κατάλογο μελετών που ορίζει το "
               "αρχείο ρυθμίσεων DRAVIN.INI του προγράμματος.",
               0) +
           "\n" +
           wrapText(
               "Η dravin-cli COMMAND --help εξηγεί μια εντολή, τα ορίσματα και τις επιλογές "
               "της, με παράδειγμα.",
               0) +
           "\n";
}

bool isCommand(const std::string& name) {
    return commands().count(name) != 0;
}

std::string commandHelp(const std::string& command) {
    const auto it = commands().find(command);
    // An unknown name is a UsageError, as in runCommand.
    if (it == commands().end()) {
        throw UsageError("άγνωστη εντολή «" + command + "»");
    }
    return formatHelp(helpOf(it->second));
}

void runCommand(const std::string& command, const std::vector<std::string>& args, Context& ctx) {
    const auto it = commands().find(command);
    if (it == commands().end()) {
        throw UsageError("άγνωστη εντολή «" + command + "»");
    }
    // Help is checked before parsing, so --help works even beside options the command would
    // refuse.
    if (asksForHelp(args)) {
        ctx.out << formatHelp(helpOf(it->second));
        return;
    }
    // "-o" is the one short option.
    std::vector<std::string> words;
    for (const auto& w : args) {
        // "-o" becomes "--o", so the parser, which takes only "--" words as options, finds "o"
        // among the command's options.
        words.push_back(w == "-o" ? "--o" : w);
    }
    // The command's options and flags bound what Arguments accepts, so a command without a flag
    // list refuses every "--" word that is not one of its options.
    it->second.run(Arguments(words, it->second.options, it->second.flags), ctx);
}

}  // namespace dravin::cli
