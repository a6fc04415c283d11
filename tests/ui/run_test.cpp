/*
 * Tests how the program starts and ends through dravin::Run and ProgramFixture. In a standalone or
 * embedded run, it checks where the studies folder, study name, print font, line spacing and
 * auto-compute come from, and how they are written back to DRAVIN.INI. It also checks what a run
 * says and leaves on disk when the studies folder, the settings file, the master tables or a
 * study's tables are missing, unusable or damaged. Most tests first write settings or break files,
 * then call start(), then inspect the window's fields, actions, data and the prompter's messages.
 * Write-back always goes through a fresh Run built from the same arguments as the start.
 */
#include "entry/run.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>

#include <optional>
#include <ostream>

#include "berokfixture.h"
#include "reports/printsettings.h"
#include "settings/inifile.h"
#include "study/studyfiles.h"
#include "study/tdravindatat.h"
#include "text/cp1253.h"
#include "inputdriver.h"
#include "support/childprocess.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

namespace fs = std::filesystem;

// The expected text joins the folder and the rest with a carriage return, so an empty folder
// leaves nothing between the two parts.
std::string missingDirectoryMessage(const QString& dir) {
    return ("Ο κατάλογος " + dir + "\rπου χρησιμοποιήθηκε τελευταία ΔΕΝ ΥΠΑΡΧΕΙ").toStdString();
}

class RunTest : public ProgramFixture {
protected:
    // Writes a cp1253-encoded file with CRLF lines and five sections. MM holds millimetres times
    // 1000 (2500 reads as 2.5), and AUTO=0 turns automatic computing off.
    void writeSettings(const fs::path& studiesDir, const std::string& study) {
        writeFile(mProgramDir / "DRAVIN.INI",
                  cp1253::encode("[DIR]\r\nNAME=" + studiesDir.string() +
                                 "\r\n[FONT]\r\nNAME=Liberation Serif\r\n[FILE]\r\nNAME=" + study +
                                 "\r\n[LINESPACE]\r\nMM=2500\r\n[COMPUTE]\r\nAUTO=0\r\n"));
    }
};

// With no settings file, the data and studies folders are DB2 and MELETES under the program
// folder. The study is SCRATCH, line spacing is 8 mm and off, and auto-compute is on. Action N34
// is checked only when auto-compute is off, so here it is unchecked. The scratch study is made,
// and its marker file holds studyMarkerBytes().
TEST_F(RunTest, AbsentSettingsGiveTheDefaults) {
    // A printer font left from an earlier run in the same process is not a default.
    PrintSettings::instance().fontFamily = "Arial";
    TDravinMain& main = start(standalone());

    EXPECT_EQ(main.DataDir, qs(mProgramDir / "DB2"));
    EXPECT_EQ(main.StudiesDir, qs(mProgramDir / "MELETES"));
    EXPECT_EQ(main.StudyName, "SCRATCH");
    EXPECT_EQ(main.IniFileName, qs(mProgramDir / "DRAVIN.INI"));
    EXPECT_EQ(main.LineSpacing, 8.0f);
    EXPECT_TRUE(main.AutoCompute);
    EXPECT_FALSE(main.UseLineSpacing);
    EXPECT_FALSE(main.action("N34")->isChecked());
    EXPECT_EQ(PrintSettings::instance().fontFamily, "Courier New");
    EXPECT_EQ(main.data().studyName(), "SCRATCH");
    EXPECT_TRUE(main.data().DravinT.isOpen());
    EXPECT_EQ(readFile(mStudiesDir / "SCRATCH.DVT"), studyMarkerBytes());
    EXPECT_TRUE(mPrompter.messages.empty());
}

// The written text must follow the order DIR, FONT, FILE, LINESPACE, COMPUTE. The default 8 mm is
// written as 8000 and auto-compute on as 1.
TEST_F(RunTest, SettingsAreWrittenBackInTheirOrder) {
    TDravinMain& main = start(standalone());
    dravin::Run(standalone()).writeSettingsBack(main);

    // Blank lines between the sections are the settings file's own affair.
    std::string text = iniText();
    // Each double CRLF loses one CRLF, and the search restarts from the beginning, so longer runs
    // of blank lines also collapse to single line breaks.
    for (size_t at; (at = text.find("\r\n\r\n")) != std::string::npos;) {
        text.erase(at, 2);
    }
    EXPECT_EQ(text, "[DIR]\r\nNAME=" + (mProgramDir / "MELETES").string() +
                        "\r\n[FONT]\r\nNAME=Courier New\r\n[FILE]\r\nNAME=SCRATCH\r\n"
                        "[LINESPACE]\r\nMM=8000\r\n[COMPUTE]\r\nAUTO=1\r\n");
    EXPECT_TRUE(mPrompter.messages.empty());
}

// The study is made first with its marker so the remembered name exists. Every setting, Greek
// names included, is then read from the file, and AUTO=0 shows as N34 checked.
TEST_F(RunTest, StandaloneReadsEverySetting) {
    const fs::path other = mTemp / "ΑΛΛΟΣ";
    fs::create_directories(other);
    TDravinDataT().OpenStudyWithMarker(other, "ΜΕΛΕΤΗ");
    writeSettings(other, "ΜΕΛΕΤΗ");
    TDravinMain& main = start(standalone());

    EXPECT_EQ(main.StudiesDir, qs(other));
    EXPECT_EQ(main.StudyName, "ΜΕΛΕΤΗ");
    EXPECT_EQ(PrintSettings::instance().fontFamily, "Liberation Serif");
    EXPECT_EQ(main.LineSpacing, 2.5f);
    EXPECT_FALSE(main.AutoCompute);
    EXPECT_TRUE(main.action("N34")->isChecked());
    EXPECT_EQ(main.data().studyDirectory(), other);
    EXPECT_EQ(main.data().studyName(), "ΜΕΛΕΤΗ");
    // The data directory never comes from the settings.
    EXPECT_EQ(main.DataDir, qs(mProgramDir / "DB2"));
}

// The settings remember a study that is not there: the run says so and makes nothing,
// neither the study nor its marker.
TEST_F(RunTest, ARememberedStudyThatIsGoneIsNotMadeAnew) {
    // Only the folder exists, not the study, so any file the start made would show in the
    // emptiness check.
    const fs::path other = mTemp / "ΑΛΛΟΣ";
    fs::create_directories(other);
    writeSettings(other, "ΜΕΛΕΤΗ");
    TDravinMain& main = start(standalone());

    EXPECT_EQ(
        mPrompter.messages,
        std::vector<std::string>{"Η μελέτη ΜΕΛΕΤΗ δεν βρέθηκε στον κατάλογο " + other.string() +
                                 "· ανοίξτε ή δημιουργήστε μια μελέτη από το μενού «Αρχεία»."});
    // Nothing was created in the folder. The master table FloorTo still opens, and NewFile stays
    // enabled so a study can be made.
    EXPECT_TRUE(fs::is_empty(other));
    EXPECT_FALSE(main.data().DravinT.isOpen());
    EXPECT_TRUE(main.action("NewFile")->isEnabled());
    EXPECT_TRUE(main.data().FloorTo.isOpen());
    // The settings still name it: nothing the user chose is lost.
    dravin::Run(standalone()).writeSettingsBack(main);
    // IniReadString's default "?" tells a missing key apart from an empty value.
    EXPECT_EQ(IniReadString(mProgramDir / "DRAVIN.INI", "FILE", "NAME", "?"), "ΜΕΛΕΤΗ");
    EXPECT_EQ(IniReadString(mProgramDir / "DRAVIN.INI", "DIR", "NAME", "?"), other.string());
}

// A name from the settings or the host that would reach outside the studies folder opens,
// makes and writes nothing, there or beside it; the run says why in one sentence.
TEST_F(RunTest, AStudyNameThatLeavesTheFolderIsRefusedAtTheStart) {
    // "../X" would resolve from ΜΕΣΑ to ΑΛΛΟΣ/X.DVT, where a foreign file stands. Both the
    // standalone and the embedded start must refuse it with the same single message. Afterwards
    // ΜΕΣΑ is empty, X.DVT keeps its bytes, and ΑΛΛΟΣ still holds exactly two entries, ΜΕΣΑ and
    // X.DVT.
    const fs::path inner = mTemp / "ΑΛΛΟΣ" / "ΜΕΣΑ";
    fs::create_directories(inner);
    writeFile(mTemp / "ΑΛΛΟΣ" / "X.DVT", "not a marker of ours");
    const std::string refusal =
        "Το όνομα μελέτης «../X» έχει τον χαρακτήρα «/», που δεν επιτρέπεται σε όνομα "
        "αρχείου· διαλέξτε άλλο όνομα.";
    writeSettings(inner, "../X");
    TDravinMain& standaloneMain = start(standalone());
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{refusal});
    EXPECT_FALSE(standaloneMain.data().DravinT.isOpen());

    mPrompter.messages.clear();
    TDravinMain& hosted = start(embedded(qs(inner), "../X"));
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{refusal});
    EXPECT_FALSE(hosted.data().DravinT.isOpen());
    EXPECT_TRUE(hosted.action("NewFile")->isEnabled());

    EXPECT_TRUE(fs::is_empty(inner));
    EXPECT_EQ(readFile(mTemp / "ΑΛΛΟΣ" / "X.DVT"), "not a marker of ours");
    EXPECT_EQ(std::distance(fs::directory_iterator(mTemp / "ΑΛΛΟΣ"), fs::directory_iterator()), 2);
}

// The first run's scratch study in the default folder is the one study made unasked.
TEST_F(RunTest, TheScratchStudyIsMadeInTheDefaultFolderOnly) {
    // The same name SCRATCH is made in the default studies folder. In another folder it opens
    // nothing, gives one message and creates no file.
    writeSettings(mStudiesDir, "SCRATCH");
    EXPECT_TRUE(start(standalone()).data().DravinT.isOpen());
    const fs::path other = mTemp / "ΑΛΛΟΣ";
    fs::create_directories(other);
    writeSettings(other, "SCRATCH");
    mPrompter.messages.clear();
    EXPECT_FALSE(start(standalone()).data().DravinT.isOpen());
    EXPECT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_TRUE(fs::is_empty(other));
}

// Without the master tables the run says once where they were looked for and goes on; a
// study made then has empty floor and kind tables.
TEST_F(RunTest, MissingMasterTablesAreSaidOnceAndNewStudiesStartEmpty) {
    // With the data folder removed, the only message names both master files and the folder. The
    // scratch study still opens, with an empty floor table.
    fs::remove_all(mDataDir);
    TDravinMain& main = start(standalone());

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_EQ(mPrompter.messages[0],
              "Οι πίνακες παραμέτρων του προγράμματος (DrvFloor.DB, DrvXoros.DB) δεν βρέθηκαν "
              "στον κατάλογο " +
                  mDataDir.string() +
                  ", οπότε οι νέες μελέτες ξεκινούν χωρίς ορόφους και είδη χώρων.");
    EXPECT_TRUE(main.data().DravinT.isOpen());
    EXPECT_TRUE(main.data().FloorT.isEmpty());

    // A new study made afterwards adds no second message, and both its floor and kind tables start
    // empty.
    mFiles->answer(qs(mStudiesDir / "NEWONE.DVT"));
    main.action("NewFile")->trigger();
    EXPECT_EQ(mPrompter.messages.size(), 1u) << mPrompter.messages.back();
    EXPECT_EQ(main.data().studyName(), "NEWONE");
    EXPECT_TRUE(main.data().FloorT.isEmpty());
    EXPECT_TRUE(main.data().XorosT.isEmpty());

    // Only triggering N14 adds another message, kMastersMissingMessage.
    main.action("N14")->trigger();
    EXPECT_EQ(mPrompter.messages.back(), kMastersMissingMessage);
}

// The host supplies the studies folder, the study name and the font, and the INI's DIR and FILE
// entries are ignored. Line spacing (2.5) and auto-compute (off) are still read from the INI.
TEST_F(RunTest, EmbeddedTakesPlacesAndFontFromTheHost) {
    const fs::path other = mTemp / "ΑΛΛΟΣ";
    fs::create_directories(other);
    writeSettings(other, "ΜΕΛΕΤΗ");
    TDravinMain& main = start(embedded(qs(mStudiesDir), "HOST", "Arial"));

    EXPECT_EQ(main.StudiesDir, qs(mStudiesDir));
    EXPECT_EQ(main.StudyName, "HOST");
    EXPECT_EQ(PrintSettings::instance().fontFamily, "Arial");
    EXPECT_EQ(main.DataDir, qs(mDataDir));
    EXPECT_EQ(main.LineSpacing, 2.5f);
    EXPECT_FALSE(main.AutoCompute);
    EXPECT_EQ(main.data().studyName(), "HOST");
}

// An embedded run toggles N34 and writes back. The following standalone run starts in the host's
// folder, on its study, with its font and with auto-compute off.
TEST_F(RunTest, StandaloneStartsWhereTheEmbeddedRunLeft) {
    const fs::path host = mTemp / "HOST";
    fs::create_directories(host);
    const RunArguments first = embedded(qs(host), "ΠΟΛΥΚΑΤΟΙΚΙΑ", "Arial");
    TDravinMain& embeddedMain = start(first);
    embeddedMain.action("N34")->trigger();
    dravin::Run(first).writeSettingsBack(embeddedMain);
    finish();

    TDravinMain& main = start(standalone());

    EXPECT_EQ(main.StudiesDir, qs(host));
    EXPECT_EQ(main.StudyName, "ΠΟΛΥΚΑΤΟΙΚΙΑ");
    EXPECT_EQ(PrintSettings::instance().fontFamily, "Arial");
    EXPECT_FALSE(main.AutoCompute);
    EXPECT_EQ(main.data().studyDirectory(), host);
    EXPECT_EQ(main.data().studyName(), "ΠΟΛΥΚΑΤΟΙΚΙΑ");
}

// ------------------------------------------------------------------ missing studies directory

struct MissingCase {
    // Used as the parameter's printed name.
    const char* name;
    // True passes the folder as a host argument; false writes it to the INI's DIR entry.
    bool embedded;
    const char* studiesDir;  // under the program directory; null for an empty argument
};

class MissingStudiesDirTest : public ProgramFixture,
                              public ::testing::WithParamInterface<MissingCase> {};

// A null studiesDir gives an empty QString, so the embedded case is also checked with an empty
// folder argument.
TEST_P(MissingStudiesDirTest, SaysSoAndGoesOnWithoutAStudy) {
    const MissingCase c = GetParam();
    const QString dir = c.studiesDir ? qs(mTemp / c.studiesDir) : QString();
    if (!c.embedded) {
        IniWriteString(mProgramDir / "DRAVIN.INI", "DIR", "NAME", dir.toStdString());
    }
    const RunArguments args = c.embedded ? embedded(dir, "SCRATCH") : standalone();
    TDravinMain& main = start(args);

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    // Exactly one message for the missing folder, and no study is opened.
    EXPECT_EQ(mPrompter.messages[0], missingDirectoryMessage(dir));
    EXPECT_FALSE(main.data().DravinT.isOpen());
    EXPECT_TRUE(main.data().FloorTo.isOpen());  // the master tables open all the same
    main.show();
    // The title joins the folder and the study with a backslash, even for a folder that does not
    // exist.
    EXPECT_EQ(main.windowTitle(), "Πίνακας Χιλιοστών [" + dir + "\\SCRATCH]");

    // The settings still go back, with the missing directory.
    dravin::Run(args).writeSettingsBack(main);
    // Write-back keeps the missing folder rather than replacing it with a default.
    EXPECT_EQ(IniReadString(mProgramDir / "DRAVIN.INI", "DIR", "NAME", "?"), dir.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Runs, MissingStudiesDirTest,
                         ::testing::Values(MissingCase{"Standalone", false, "GONE"},
                                           MissingCase{"Embedded", true, "GONE"},
                                           MissingCase{"EmbeddedEmpty", true, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ unusable settings file

// What stands at a path, links unfollowed: kind, link target, a directory's entries.
std::string standing(const fs::path& p) {
    // symlink_status does not follow links, so a link that points to itself is reported and never
    // resolved.
    const auto status = fs::symlink_status(p);
    if (fs::is_symlink(status)) {
        return "link to " + fs::read_symlink(p).string();
    }
    // A directory is described with each entry's name and contents, so any write inside it changes
    // the description.
    if (fs::is_directory(status)) {
        std::string text = "directory:";
        for (const auto& entry : fs::directory_iterator(p)) {
            text += " " + entry.path().filename().string() + "=" + readFile(entry.path());
        }
        return text;
    }
    return fs::exists(status) ? "file " + readFile(p) : "nothing";
}

struct UnusableCase {
    const char* name;
    // Called on the INI path before the start, or after the original file is removed at
    // write-back.
    void (*make)(const fs::path& ini);  // puts something other than a file in its place
    const char* problem;                // after "Το αρχείο ρυθμίσεων <file> "
};

class UnusableSettingsTest : public RunTest, public ::testing::WithParamInterface<UnusableCase> {
protected:
    fs::path ini() const { return mProgramDir / "DRAVIN.INI"; }
    std::string message(const char* consequence) const {
        return "Το αρχείο ρυθμίσεων " + qs(ini()).toStdString() + " " + GetParam().problem + "· " +
               consequence + ".";
    }
};

const UnusableCase kUnusableCases[] = {
    {"Directory",
     [](const fs::path& ini) {
         // A folder in the file's place, holding a file with settings that must not be read: the
         // studies folder stays the default.
         fs::create_directory(ini);
         writeFile(ini / "KEPT", "[DIR]\r\nNAME=C:\\ELSEWHERE\r\n");
     },
     "είναι φάκελος"},
    {"LinkLoop", [](const fs::path& ini) { fs::create_symlink(ini.filename(), ini); },
     "είναι συμβολικός σύνδεσμος που δεν οδηγεί σε αρχείο"},
};

// The start says it once and runs on every default. Write-back adds no message and leaves the path
// exactly as it stood.
TEST_P(UnusableSettingsTest, AtTheStartOneMessageAndTheDefaults) {
    GetParam().make(ini());
    const std::string before = standing(ini());
    TDravinMain& main = start(standalone());

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_EQ(
        mPrompter.messages[0],
        message(
            "το πρόγραμμα συνεχίζει με τις αρχικές ρυθμίσεις και δεν θα μπορέσει να τις κρατήσει"));
    EXPECT_EQ(main.StudiesDir, qs(mStudiesDir));
    EXPECT_EQ(main.StudyName, "SCRATCH");
    EXPECT_EQ(main.LineSpacing, 8.0f);
    EXPECT_TRUE(main.AutoCompute);
    EXPECT_EQ(PrintSettings::instance().fontFamily, "Courier New");
    EXPECT_TRUE(main.data().DravinT.isOpen());

    dravin::Run(standalone()).writeSettingsBack(main);
    EXPECT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_EQ(standing(ini()), before);
}

// The settings were read; their file is replaced while the program runs.
TEST_P(UnusableSettingsTest, AtTheWriteBackOneMessage) {
    // The 2.5 mm read shows the settings file was used. The file is then replaced before
    // write-back, which gives one message with a different consequence and writes nothing into the
    // replacement.
    writeSettings(mStudiesDir, "SCRATCH");
    TDravinMain& main = start(standalone());
    ASSERT_TRUE(mPrompter.messages.empty());
    EXPECT_EQ(main.LineSpacing, 2.5f);
    fs::remove(ini());
    GetParam().make(ini());
    const std::string before = standing(ini());

    dravin::Run(standalone()).writeSettingsBack(main);

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_EQ(mPrompter.messages[0], message("οι ρυθμίσεις αυτής της εκτέλεσης δεν κρατήθηκαν"));
    EXPECT_EQ(standing(ini()), before);
}

INSTANTIATE_TEST_SUITE_P(Runs, UnusableSettingsTest, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ menu states

struct MenuCase {
    const char* name;
    bool embedded;
    bool brokenStudy;   // a foreign file stands where the floor table should be
    // In every case, exactly one of the two groups is enabled: these four file commands or
    // DataFromBerok97.
    bool fileCommands;  // OpenFile, NewFile, SaveAsFile, DeleteFiles enabled
};

class MenuStateTest : public ProgramFixture, public ::testing::WithParamInterface<MenuCase> {};

// A sibling table is written in every case. The embedded run enables import only when its study
// opens; a failed open in either mode enables the file commands instead. The window keeps its
// minimise and maximise buttons in every case.
TEST_P(MenuStateTest, FileCommandsOrImport) {
    const MenuCase c = GetParam();
    writeBerokTable(mStudiesDir, {BerokRow("ΙΣΟΓΕΙΟ", 1, 80.0)});
    if (c.brokenStudy) {
        // A foreign file in place of the floor table makes the study fail to open. The message
        // must name that file, and the file must keep its bytes.
        writeFile(mStudiesDir / "SCRATCHFloor_DRAVIN.DB", "not a table at all");
    }
    TDravinMain& main = start(c.embedded ? embedded(qs(mStudiesDir), "SCRATCH") : standalone());

    for (const char* name : {"OpenFile", "NewFile", "SaveAsFile", "DeleteFiles"}) {
        EXPECT_EQ(main.action(name)->isEnabled(), c.fileCommands) << name;
    }
    EXPECT_EQ(main.action("DataFromBerok97")->isEnabled(), !c.fileCommands);
    EXPECT_EQ(main.data().DravinT.isOpen(), !c.brokenStudy);
    // A study that fails to open at the start is said in one sentence, its files untouched.
    if (c.brokenStudy) {
        ASSERT_EQ(mPrompter.messages.size(), 1u);
        EXPECT_NE(mPrompter.messages[0].find("SCRATCHFloor_DRAVIN.DB"), std::string::npos)
            << mPrompter.messages[0];
        EXPECT_EQ(readFile(mStudiesDir / "SCRATCHFloor_DRAVIN.DB"), "not a table at all");
    } else {
        EXPECT_TRUE(mPrompter.messages.empty());
    }
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// The import command of an embedded run replaces the spaces by the sibling's.
TEST_F(ProgramFixture, ImportCommandTakesTheSiblingsSpaces) {
    // Two sibling rows become exactly two space records, in the key order checked below, with no
    // message.
    writeBerokTable(mStudiesDir, {BerokRow("οροφ.-1", 0, 80.0), BerokRow("οροφ.-1", 13, 12.5)});
    TDravinMain& main = start(embedded(qs(mStudiesDir), "SCRATCH"));

    main.action("DataFromBerok97")->trigger();

    EXPECT_TRUE(mPrompter.messages.empty());
    const Table& spaces = main.data().DravinT;
    ASSERT_EQ(spaces.recordCount(), 2);
    EXPECT_EQ(keyOf(spaces, 0), "1/10/1");
    EXPECT_EQ(keyOf(spaces, 1), "1/80/2");
}

INSTANTIATE_TEST_SUITE_P(Runs, MenuStateTest,
                         ::testing::Values(MenuCase{"Standalone", false, false, true},
                                           MenuCase{"Embedded", true, false, false},
                                           MenuCase{"EmbeddedFailedOpen", true, true, true},
                                           MenuCase{"StandaloneFailedOpen", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ damaged studies

enum class Route { Start, Host, OpenCommand };

struct DamageCase {
    const char* name;
    Route route;
    // 0 writes foreign bytes, 1 halves the file, 2 keeps it open in a child process.
    int damage;        // 0 overwritten, 1 cut short, 2 held by another program
    const char* said;  // a part of the one message
};

std::ostream& operator<<(std::ostream& os, const DamageCase& c) {
    return os << c.name;
}

class DamagedStudyTest : public ProgramFixture, public ::testing::WithParamInterface<DamageCase> {
protected:
    // For SCRATCH this resolves to the SCRATCHDravin_DRAVIN.DB named in the cut-short messages.
    fs::path spaceTable() const { return mStudiesDir / (studyTableName("SCRATCH", "Dravin") + ".DB"); }
    // The study's marker and tables with their bytes.
    // The study's marker and tables: a program holding one may change its log.
    std::vector<std::pair<std::string, std::string>> studyFiles() const {
        auto files = filesOf(mStudiesDir);
        // Keeps only SCRATCH files ending in .DB or .DVT, so the ΝΕΑ study made on the
        // open-command route is not compared.
        std::erase_if(files, [](const auto& f) {
            return !f.first.starts_with("SCRATCH") ||
                   !(f.first.ends_with(".DB") || f.first.ends_with(".DVT"));
        });
        return files;
    }
};

// A study whose space table cannot be opened is said in one sentence wherever it is
// opened, and every file of it stays as it was: at the start the window stands on no
// study, by the open command on the study it stood on.
TEST_P(DamagedStudyTest, IsSaidAndChangesNoFile) {
    // The open-command route first makes and switches to ΝΕΑ, and shows the window so the menu can
    // be clicked. The other routes end the run, so the damage falls between runs. The file
    // snapshot is taken after the damage, so only changes made by the open attempt count.
    const DamageCase c = GetParam();
    start(standalone());
    loadDemoStudy();
    if (c.route == Route::OpenCommand) {
        mFiles->answer(qs(mStudiesDir / "ΝΕΑ.DVT"));
        mMain->action("NewFile")->trigger();
        ASSERT_EQ(mMain->StudyName, "ΝΕΑ");
        mMain->show();
        QApplication::setActiveWindow(mMain.get());
        input::settle();
    } else {
        finish();
    }
    std::optional<ChildProcess> holder;
    if (c.damage == 0) {
        writeFile(spaceTable(), "not a table at all");
    } else if (c.damage == 1) {
        // Halving the size leaves a table whose bytes end early.
        fs::resize_file(spaceTable(), fs::file_size(spaceTable()) / 2);
    } else {
        holder.emplace(std::vector<std::string>{TABLE_HOLDER, mStudiesDir.string(),
                                                spaceTable().stem().string(), "write"});
        // Waits for the child to report "open", so the table is held before the open is tried.
        ASSERT_EQ(holder->readLine(), "open");
    }
    const auto before = studyFiles();

    if (c.route == Route::OpenCommand) {
        mFiles->answer(qs(mStudiesDir / "SCRATCH.DVT"));
        clickMenuItem("N1", "OpenFile");
    } else {
        start(c.route == Route::Host ? embedded(qs(mStudiesDir), "SCRATCH") : standalone());
    }

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_NE(mPrompter.messages[0].find(c.said), std::string::npos) << mPrompter.messages[0];
    // The one message must fit on a single line.
    EXPECT_EQ(mPrompter.messages[0].find('\n'), std::string::npos) << mPrompter.messages[0];
    if (c.route == Route::OpenCommand) {
        // The study the window stood on stays, whole.
        EXPECT_EQ(mMain->StudyName, "ΝΕΑ");
        EXPECT_EQ(mMain->data().studyName(), "ΝΕΑ");
        EXPECT_TRUE(mMain->data().DravinT.isOpen());
        EXPECT_TRUE(mMain->data().FloorT.isOpen());
    } else {
        EXPECT_FALSE(mMain->data().DravinT.isOpen());
        EXPECT_FALSE(mMain->data().FloorT.isOpen());
    }
    EXPECT_EQ(studyFiles(), before);
    if (holder) {
        // Closing the child's input lets it release the table and exit; it must exit with code 0.
        holder->closeInput();
        EXPECT_EQ(holder->wait(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStudyTest,
    ::testing::Values(
        DamageCase{"OverwrittenAtStart", Route::Start, 0, "δεν είναι πίνακας αυτού του προγράμματος"},
        DamageCase{"OverwrittenFromTheHost", Route::Host, 0,
                   "δεν είναι πίνακας αυτού του προγράμματος"},
        DamageCase{"OverwrittenByOpen", Route::OpenCommand, 0,
                   "δεν είναι πίνακας αυτού του προγράμματος"},
        DamageCase{"CutShortAtStart", Route::Start, 1, "SCRATCHDravin_DRAVIN.DB"},
        DamageCase{"CutShortByOpen", Route::OpenCommand, 1, "SCRATCHDravin_DRAVIN.DB"},
        DamageCase{"HeldAtStart", Route::Start, 2, "είναι ανοιχτό σε άλλο πρόγραμμα"},
        DamageCase{"HeldFromTheHost", Route::Host, 2, "είναι ανοιχτό σε άλλο πρόγραμμα"},
        DamageCase{"HeldByOpen", Route::OpenCommand, 2, "είναι ανοιχτό σε άλλο πρόγραμμα"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ help file

// Changes the working directory for one test.
class WorkingDirectory {
public:
    // Records the current directory, switches to the given one, and switches back in the
    // destructor even when the test fails.
    explicit WorkingDirectory(const fs::path& dir) : mPrevious(fs::current_path()) {
        fs::current_path(dir);
    }
    ~WorkingDirectory() { fs::current_path(mPrevious); }

private:
    fs::path mPrevious;
};

struct HelpCase {
    const char* name;
    // Folders under the program folder that get a help file.
    std::vector<const char*> holders;  // "." is the working directory
    // The expected result, relative to the program folder.
    const char* found;                 // "" = none, "." = the bare name
};

class HelpFileTest : public ::testing::TestWithParam<HelpCase> {};

// The cases set the search order: the working directory first, returned as the bare file name,
// then HLP, HELP, FHLP and FHELP under the program folder, returned as full paths. An empty result
// means none was found.
TEST_P(HelpFileTest, WorkingDirectoryFirstThenTheProgramsFolders) {
    const HelpCase c = GetParam();
    TempDir program;
    TempDir work;
    for (const char* holder : c.holders) {
        const fs::path dir = std::string(holder) == "." ? work.path() : program / holder;
        fs::create_directories(dir);
        writeFile(dir / "TELVO704.HLP", "help");
    }
    fs::create_directories(work / "HLP");  // a folder of the working directory does not count
    writeFile(work / "HLP" / "TELVO704.HLP", "help");
    // Set only after the files are written, and restored when the test ends.
    WorkingDirectory cwd(work.path());

    const std::string found = c.found;
    const QString expected = found.empty()  ? QString()
                             : found == "." ? QString("TELVO704.HLP")
                                            : qs(program / found / "TELVO704.HLP");
    EXPECT_EQ(findHelpFile(program.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Places, HelpFileTest,
                         ::testing::Values(HelpCase{"WorkingDirectory", {".", "HLP"}, "."},
                                           HelpCase{"Hlp", {"FHELP", "HELP", "HLP"}, "HLP"},
                                           HelpCase{"Help", {"FHELP", "FHLP", "HELP"}, "HELP"},
                                           HelpCase{"Fhlp", {"FHELP", "FHLP"}, "FHLP"},
                                           HelpCase{"Fhelp", {"FHELP"}, "FHELP"},
                                           HelpCase{"Nowhere", {}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ a whole run

TEST_F(RunTest, RunShowsTheWindowAndPutsEverythingBack) {
    fs::create_directories(mProgramDir / "HLP");
    writeFile(mProgramDir / "HLP" / "TELVO704.HLP", "help");
    HelpSystem::setHelpFile("HOST.HLP");
    QString helpDuringRun;
    bool hourglassDuringRun = true;
    // Records the help file and whether an override cursor is active at the moment the window is
    // shown, then closes the window so execute() can return.
    whenShown("dravin::TDravinMain", [&](QWidget* w) {
        helpDuringRun = QString::fromStdString(HelpSystem::helpFile());
        hourglassDuringRun = QGuiApplication::overrideCursor() != nullptr;
        w->close();
        return true;
    });

    dravin::Run(standalone()).execute();

    // During the run the program's own help file replaces the host's, and afterwards the host's
    // "HOST.HLP" is back.
    EXPECT_EQ(helpDuringRun, qs(mProgramDir / "HLP" / "TELVO704.HLP"));
    EXPECT_FALSE(hourglassDuringRun);  // showing the window ended it
    EXPECT_EQ(HelpSystem::helpFile(), "HOST.HLP");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // execute() writes the settings back itself.
    EXPECT_EQ(IniReadString(mProgramDir / "DRAVIN.INI", "FILE", "NAME", "?"), "SCRATCH");
    EXPECT_EQ(IniReadInteger(mProgramDir / "DRAVIN.INI", "COMPUTE", "AUTO", -1), 1);
    // Clears the help file so later tests do not start with it.
    HelpSystem::setHelpFile({});
}

// A marker file opened from the file manager: that study, standalone, whatever the settings
// remember; a study of another folder too.
TEST_F(RunTest, MarkerFileOpensItsStudyStandalone) {
    // The settings remember SCRATCH in the default folder, but the marker's folder and stem win.
    // OpenFile stays enabled, as in a standalone run.
    const fs::path other = mTemp / "ALLOI";
    fs::create_directories(other);
    writeSettings(mStudiesDir, "SCRATCH");
    RunArguments args = standalone();
    args.studyToOpen = studyFromMarkerFile(other / "ΠΟΛΥΚΑΤΟΙΚΙΑ.DVT");
    TDravinMain& main = start(args);
    EXPECT_EQ(main.StudiesDir, qs(other));
    EXPECT_EQ(main.StudyName, "ΠΟΛΥΚΑΤΟΙΚΙΑ");
    EXPECT_TRUE(main.action("OpenFile")->isEnabled());
}

}  // namespace
}  // namespace dravin::test
