/*
 * Tests the main window's file commands: create, open, save as and delete a study. Most tests
 * queue an answer on the file chooser stub and then trigger the action; a few click the menu of
 * the shown window. The fixture counts a study's marker and table files in the studies directory
 * and builds the expected window caption. ScopedTrash points HOME and XDG_DATA_HOME at temporary
 * folders so a delete sends files to a test trash, and restores both afterwards. Parameterized
 * suites check refused folder or name choices and, for each command, what it asks the chooser and
 * that cancelling changes nothing.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "settings/inifile.h"
#include "study/studyfiles.h"
#include "study/tdravindatat.h"
#include "support/studyfixture.h"
#include "inputdriver.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

namespace fs = std::filesystem;

class FileCommandTest : public ProgramFixture {
protected:
    FileCommandTest() { start(standalone()); }

    TDravinMain& main() { return *mMain; }
    // The answer is queued before the trigger because the action asks the chooser while it runs.
    void run(const char* action, const fs::path& answer) {
        mFiles->answer(qs(answer));
        main().action(action)->trigger();
    }
    // The marker and the five tables of the study in the studies directory.
    int filesOf(const std::string& name) const {
        // Counts the marker plus one table file per part word. A complete study gives 6 in these
        // tests, and a deleted or never-made study gives 0.
        int n = fs::exists(studyMarkerPath(mStudiesDir, name)) ? 1 : 0;
        for (const char* part : kStudyPartWords) {
            n += fs::exists(mStudiesDir / (studyTableName(name, part) + ".DB")) ? 1 : 0;
        }
        return n;
    }
    QString caption(const std::string& name) const {
        // The caption joins folder and study with a backslash on every platform.
        return "Πίνακας Χιλιοστών [" + qs(mStudiesDir) + "\\" + QString::fromStdString(name) + "]";
    }
};

TEST_F(FileCommandTest, CreateMakesAFreshStudy) {
    run("NewFile", mStudiesDir / "ΝΕΑ.DVT");

    EXPECT_EQ(main().StudiesDir, qs(mStudiesDir));
    EXPECT_EQ(main().StudyName, "ΝΕΑ");
    EXPECT_EQ(main().windowTitle(), caption("ΝΕΑ"));
    EXPECT_EQ(filesOf("ΝΕΑ"), 6);
    EXPECT_EQ(readFile(studyMarkerPath(mStudiesDir, "ΝΕΑ")), studyMarkerBytes());
    EXPECT_EQ(main().data().studyName(), "ΝΕΑ");
    EXPECT_TRUE(main().data().DravinT.isEmpty());
    // A fresh study starts with no spaces and gets a floor table with as many rows as the master
    // floor table.
    EXPECT_EQ(main().data().FloorT.recordCount(), main().data().FloorTo.recordCount());
    EXPECT_TRUE(mPrompter.messages.empty());
}

TEST_F(FileCommandTest, OpenReturnsToAnotherStudy) {
    // The demo study loads as SCRATCH, so reopening SCRATCH after creating ΝΕΑ must bring back the
    // same spaces.
    loadDemoStudy();
    const int spaces = main().data().DravinT.recordCount();
    run("NewFile", mStudiesDir / "ΝΕΑ.DVT");
    ASSERT_TRUE(main().data().DravinT.isEmpty());

    run("OpenFile", mStudiesDir / "SCRATCH.DVT");

    EXPECT_EQ(main().StudyName, "SCRATCH");
    EXPECT_EQ(main().windowTitle(), caption("SCRATCH"));
    EXPECT_EQ(main().data().DravinT.recordCount(), spaces);
}

// A study one of whose tables was removed by hand opens with that table in its initial
// form, and the window says so.
TEST_F(FileCommandTest, OpeningSaysWhichTableWasMadeAgain) {
    loadDemoStudy();
    const int spaces = main().data().DravinT.recordCount();
    run("NewFile", mStudiesDir / "ΝΕΑ.DVT");
    main().show();
    QApplication::setActiveWindow(&main());
    input::settle();
    // The owners table is removed only after ΝΕΑ has been made the open study, so no file of
    // SCRATCH is in use while it is deleted.
    ASSERT_TRUE(fs::remove(mStudiesDir / (studyTableName("SCRATCH", "Owner") + ".DB")));

    mFiles->answer(qs(mStudiesDir / "SCRATCH.DVT"));
    clickMenuItem("N1", "OpenFile");

    EXPECT_EQ(mPrompter.messages,
              std::vector<std::string>{"Ο πίνακας «SCRATCHOwner_DRAVIN.DB» (κενός, χωρίς "
                                       "ιδιοκτήτες) της μελέτης «SCRATCH» έλειπε και "
                                       "ξαναφτιάχτηκε στην αρχική του μορφή."});
    EXPECT_EQ(main().StudyName, "SCRATCH");
    EXPECT_EQ(main().data().DravinT.recordCount(), spaces);
    // The remade owners table is empty, while the spaces survive unchanged.
    EXPECT_TRUE(main().data().OwnersT.isEmpty());
}

TEST_F(FileCommandTest, SaveAsCopiesTheStudy) {
    loadDemoStudy();
    const std::string source = dumpTable(main().data().DravinT);

    run("SaveAsFile", mStudiesDir / "ΑΝΤΙΓΡΑΦΟ.DVT");

    EXPECT_EQ(main().StudyName, "ΑΝΤΙΓΡΑΦΟ");
    EXPECT_EQ(main().windowTitle(), caption("ΑΝΤΙΓΡΑΦΟ"));
    EXPECT_EQ(main().data().studyName(), "ΑΝΤΙΓΡΑΦΟ");
    EXPECT_EQ(dumpTable(main().data().DravinT), source);
    EXPECT_EQ(filesOf("ΑΝΤΙΓΡΑΦΟ"), 6);
    // Saving under a new name leaves both complete copies on disk, and the window then works on
    // the copy.
    EXPECT_EQ(filesOf("SCRATCH"), 6);
    EXPECT_TRUE(mPrompter.messages.empty());
}

TEST_F(FileCommandTest, DeletingTheOpenStudyIsRefused) {
    run("DeleteFiles", mStudiesDir / "SCRATCH.DVT");
    // The same open study reached through a path with ".." is refused as well, with the same
    // message.
    run("DeleteFiles", mStudiesDir / ".." / "MELETES" / "SCRATCH.DVT");

    EXPECT_EQ(mPrompter.messages,
              (std::vector<std::string>{kStudyInUseMessage, kStudyInUseMessage}));
    EXPECT_EQ(filesOf("SCRATCH"), 6);
    EXPECT_TRUE(main().data().DravinT.isOpen());
}

// The system's trash of a home and a data folder of the test's own, on the disk of the
// studies; the test's environment comes back after.
class ScopedTrash {
public:
    // The current HOME and XDG_DATA_HOME are kept before being replaced. With makeData false the
    // data folder is not created, leaving the code under test to make it.
    ScopedTrash(const fs::path& home, const fs::path& data, bool makeData = true)
        : mHome(qgetenv("HOME")), mData(qgetenv("XDG_DATA_HOME")) {
        fs::create_directories(home);
        if (makeData && !fs::exists(data)) {
            fs::create_directories(data);
        }
        qputenv("HOME", QByteArray::fromStdString(home.string()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    }
    ~ScopedTrash() {
        qputenv("HOME", mHome);
        // If XDG_DATA_HOME was unset before, qgetenv gave a null array, so the variable is unset
        // again rather than set to an empty value.
        mData.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", mData);
    }

private:
    QByteArray mHome;
    QByteArray mData;
};

// The delete command, from the menu of the window on the screen.
class StudyTrashTest : public FileCommandTest {
protected:
    // ΝΕΑ is created and SCRATCH reopened, so ΝΕΑ is a closed study that may be deleted, and the
    // window is shown for the menu clicks.
    StudyTrashTest() {
        loadDemoStudy();
        run("NewFile", mStudiesDir / "ΝΕΑ.DVT");
        run("OpenFile", mStudiesDir / "SCRATCH.DVT");
        main().show();
        QApplication::setActiveWindow(&main());
        input::settle();
    }
    void deleteStudy(const char* name) {
        mFiles->answer(qs(mStudiesDir / (std::string(name) + ".DVT")));
        clickMenuItem("N1", "DeleteFiles");
    }
    // Counts the entries in the trash's files folder, or 0 if that folder does not exist yet.
    int filesInTrash() const {
        const fs::path files = mTrash / "Trash" / "files";
        return fs::exists(files) ? static_cast<int>(std::distance(fs::directory_iterator(files),
                                                                   fs::directory_iterator()))
                                 : 0;
    }

    // mTrash is declared before mScopedTrash, so it is set when mScopedTrash is built. Both
    // members are built before this constructor's body runs, so the environment is already
    // redirected for the whole test. It is restored after the test.
    fs::path mTrash = mTemp / "data";
    ScopedTrash mScopedTrash{mTemp / "home", mTrash};
};

TEST_F(StudyTrashTest, DeleteMovesAnotherStudyToTheTrash) {
    ASSERT_EQ(filesOf("ΝΕΑ"), 6);
    const std::string current = dumpTable(main().data().DravinT);
    mPrompter.script({Prompter::Answer::Yes});

    deleteStudy("ΝΕΑ");

    ASSERT_EQ(mPrompter.questions.size(), 1u);
    EXPECT_NE(mPrompter.questions[0].find("«ΝΕΑ» (φάκελος " + mStudiesDir.string() + ")"),
              std::string::npos)
        << mPrompter.questions[0];
    EXPECT_NE(mPrompter.questions[0].find("απορρίμματα"), std::string::npos);
    EXPECT_EQ(filesOf("ΝΕΑ"), 0);
    EXPECT_EQ(filesInTrash(), 6);
    EXPECT_TRUE(fs::exists(mTrash / "Trash" / "files" / "ΝΕΑ.DVT"));
    EXPECT_EQ(filesOf("SCRATCH"), 6);
    EXPECT_EQ(dumpTable(main().data().DravinT), current);
    EXPECT_EQ(statusText(), "Η μελέτη «ΝΕΑ» μεταφέρθηκε στα απορρίμματα του συστήματος.");
    EXPECT_TRUE(mPrompter.messages.empty());
    // The fixture's create and open made the first two chooser requests; the delete's request is
    // the third and carries its own accept label.
    ASSERT_EQ(mFiles->requests.size(), 3u);
    EXPECT_EQ(mFiles->requests[2].acceptLabel, "Διαγραφή");
}

TEST_F(StudyTrashTest, NoKeepsTheStudy) {
    // Answering No must leave the files, the trash and the status bar untouched.
    mPrompter.script({Prompter::Answer::No});
    deleteStudy("ΝΕΑ");
    EXPECT_EQ(filesOf("ΝΕΑ"), 6);
    EXPECT_EQ(filesInTrash(), 0);
    EXPECT_TRUE(statusText().isEmpty());
}

// A new account may have no data folder yet: it is made, and the trash in it.
TEST_F(StudyTrashTest, TrashOfANewAccount) {
    const fs::path fresh = mTemp / "fresh" / ".local" / "share";
    // This second ScopedTrash overrides the fixture's for this test only, and its missing data
    // folder must be made by the delete.
    ScopedTrash newAccount(mTemp / "fresh", fresh, false);
    mPrompter.script({Prompter::Answer::Yes});

    deleteStudy("ΝΕΑ");

    EXPECT_TRUE(mPrompter.messages.empty()) << mPrompter.messages.front();
    EXPECT_EQ(filesOf("ΝΕΑ"), 0);
    EXPECT_TRUE(fs::exists(fresh / "Trash" / "files" / "ΝΕΑ.DVT"));
}

// Where the system has no trash for the studies, nothing is deleted and the user is told.
TEST_F(StudyTrashTest, WithoutATrashNothingIsDeleted) {
    const fs::path blocked = mTemp / "blocked";
    // A plain file at the data path means no trash folder can be made there.
    writeFile(blocked, "a file where the trash's folder would be");
    ScopedTrash noTrash(mTemp / "home", blocked);
    const fs::path workingDir = fs::current_path();
    const bool hadFiles = fs::exists(workingDir / "files");
    mPrompter.script({Prompter::Answer::Yes});

    deleteStudy("ΝΕΑ");

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_NE(mPrompter.messages[0].find("«ΝΕΑ» δεν διαγράφηκε"), std::string::npos)
        << mPrompter.messages[0];
    EXPECT_EQ(filesOf("ΝΕΑ"), 6);
    // No "files" folder may show up in the working directory as a fallback, so the check compares
    // with whether one was there before.
    EXPECT_EQ(fs::exists(workingDir / "files"), hadFiles);
    EXPECT_TRUE(statusText().isEmpty());
}

// A study in a directory that does not exist cannot be made: the error is shown and the
// window stays on the study it had.
TEST_F(FileCommandTest, CreateInAMissingDirectoryFails) {
    // The requested folder does not exist, so the study cannot be made.
    run("NewFile", mTemp / "GONE" / "ΝΕΑ.DVT");

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    EXPECT_NE(mPrompter.messages[0].find("GONE"), std::string::npos) << mPrompter.messages[0];
    EXPECT_EQ(main().StudiesDir, qs(mStudiesDir));
    EXPECT_EQ(main().StudyName, "SCRATCH");
    EXPECT_EQ(main().data().studyName(), "SCRATCH");
    EXPECT_TRUE(main().data().DravinT.isOpen());
}

// A folder or a name the settings file could not keep is refused when chosen, naming the
// character: the next run would otherwise look for the study elsewhere.
struct RefusedChoiceCase {
    const char* name;
    const char* action;
    const char* folder;  // under the temporary directory, made first
    const char* study;
    const char* said;  // a part of the one message
};

// Prints only the case name, so gtest shows a readable name when a case fails.
std::ostream& operator<<(std::ostream& os, const RefusedChoiceCase& c) {
    return os << c.name;
}

class RefusedChoiceTest : public FileCommandTest,
                          public ::testing::WithParamInterface<RefusedChoiceCase> {};

TEST_P(RefusedChoiceTest, OneSentenceAndNothingWritten) {
    const RefusedChoiceCase c = GetParam();
    loadDemoStudy();
    const std::string before = dumpTable(main().data().DravinT);
    const fs::path folder = mTemp / c.folder;
    fs::create_directories(folder);

    run(c.action, folder / (std::string(c.study) + ".DVT"));

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    const std::string& message = mPrompter.messages[0];
    EXPECT_NE(message.find(c.said), std::string::npos) << message;
    // The message must be a single line and name the cause, while the chosen folder stays empty
    // and the open study is left as it was.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(main().StudiesDir, qs(mStudiesDir));
    EXPECT_EQ(main().StudyName, "SCRATCH");
    EXPECT_EQ(main().data().studyName(), "SCRATCH");
    EXPECT_EQ(dumpTable(main().data().DravinT), before);
}

// One Greek letter repeated 110 times; in UTF-8 each letter takes two bytes, so the name is 220
// bytes long.
const std::string kLongGreekName = [] {
    std::string name;
    for (int i = 0; i < 110; ++i) {
        name += "Π";
    }
    return name;
}();

INSTANTIATE_TEST_SUITE_P(
    Choices, RefusedChoiceTest,
    ::testing::Values(
        RefusedChoiceCase{"CreateInAccentedFolder", "NewFile", "café", "ΝΕΑ", "«é»"},
        RefusedChoiceCase{"CreateWithForeignName", "NewFile", "MELETES2", "Σπίτι日", "«日»"},
        RefusedChoiceCase{"SaveAsInAccentedFolder", "SaveAsFile", "naïve", "ΑΝΤΙΓΡΑΦΟ", "«ï»"},
        RefusedChoiceCase{"CreateWithLongName", "NewFile", "MELETES3", kLongGreekName.c_str(),
                          "πολύ μεγάλο"},
        RefusedChoiceCase{"SaveAsWithLongName", "SaveAsFile", "MELETES4", kLongGreekName.c_str(),
                          "πολύ μεγάλο"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder name with blanks or quotes around it reaches the next run as it was.
TEST_F(FileCommandTest, FolderWithBlanksAndQuotesIsKept) {
    // A folder name with quotes around it and a trailing blank must come back the same after the
    // settings are written and the program is started again.
    const fs::path folder = mTemp / "\"Μελέτες 2024\" ";
    fs::create_directories(folder);
    run("NewFile", folder / "ΝΕΑ.DVT");
    ASSERT_TRUE(mPrompter.messages.empty()) << mPrompter.messages[0];
    dravin::Run(standalone()).writeSettingsBack(main());

    start(standalone());

    EXPECT_EQ(main().StudiesDir, qs(folder));
    EXPECT_EQ(main().data().studyName(), "ΝΕΑ");
    EXPECT_TRUE(mPrompter.messages.empty());
}

// With no study open there is nothing to save: no dialog, and nothing written.
TEST_F(FileCommandTest, SaveAsWithoutAStudySaysSo) {
    // The settings point at a missing folder, so the restart opens no study. Messages from the
    // start are cleared so only the save-as reply is checked.
    IniWriteString(mProgramDir / "DRAVIN.INI", "DIR", "NAME", (mTemp / "GONE").string());
    start(standalone());
    mPrompter.messages.clear();
    ASSERT_FALSE(main().data().DravinT.isOpen());
    const auto entries = [&] {
        return std::distance(fs::directory_iterator(mStudiesDir), fs::directory_iterator());
    };
    const auto before = entries();

    main().action("SaveAsFile")->trigger();

    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{kNoStudyToSaveMessage});
    EXPECT_TRUE(mFiles->requests.empty());
    EXPECT_EQ(entries(), before);
}

// A study that fails to be made leaves nothing behind, its marker included.
TEST_F(FileCommandTest, CreateThatFailsLeavesNoMarker) {
    // A directory that has the name of a table file the create would write makes the create fail.
    fs::create_directory(mStudiesDir / "ΝΕΑXoros_DRAVIN.new.DB");  // stands in the way

    run("NewFile", mStudiesDir / "ΝΕΑ.DVT");

    ASSERT_EQ(mPrompter.messages.size(), 1u);
    // Nothing of ΝΕΑ is left, marker included, and SCRATCH stays open.
    EXPECT_EQ(filesOf("ΝΕΑ"), 0);
    EXPECT_EQ(main().data().studyName(), "SCRATCH");
}

// ------------------------------------------------------------------ the dialogs

struct DialogCase {
    const char* action;
    FileChooser::Kind kind;
    const char* dialog;
    const char* title;
    bool mustExist;
    // Only the delete command gives the chooser an accept label; the other commands leave it
    // empty.
    const char* acceptLabel = "";
};

class FileDialogTest : public FileCommandTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(FileDialogTest, AsksInTheStudiesDirectoryAndCancelChangesNothing) {
    const DialogCase c = GetParam();
    loadDemoStudy();
    const std::string before = dumpTable(main().data().DravinT);
    // A null answer stands for Cancel in the chooser; afterwards the request's fields are compared
    // and the open study must be unchanged.
    mFiles->answer(std::nullopt);

    main().action(c.action)->trigger();

    ASSERT_EQ(mFiles->requests.size(), 1u);
    const FileChooser::Request& r = mFiles->requests[0];
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.objectName, c.dialog);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.directory, qs(mStudiesDir));
    EXPECT_EQ(r.mustExist, c.mustExist);
    EXPECT_EQ(r.acceptLabel, c.acceptLabel);
    EXPECT_EQ(main().StudyName, "SCRATCH");
    EXPECT_EQ(main().data().studyName(), "SCRATCH");
    EXPECT_EQ(dumpTable(main().data().DravinT), before);
    EXPECT_EQ(filesOf("SCRATCH"), 6);
    EXPECT_TRUE(mPrompter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, FileDialogTest,
                         ::testing::Values(DialogCase{"OpenFile", FileChooser::Kind::Open,
                                                      "OpenDialog1", "Ανοιγμα", true},
                                           DialogCase{"NewFile", FileChooser::Kind::Open,
                                                      "OpenDialog1", "Δημιουργία", false},
                                           DialogCase{"SaveAsFile", FileChooser::Kind::Save,
                                                      "SaveDialog1", "Αποθήκευση ως", false},
                                           DialogCase{"DeleteFiles", FileChooser::Kind::Open,
                                                      "OpenDialog1", "Διαγραφή αρχείων", true,
                                                      "Διαγραφή"}),
                         [](const auto& info) { return std::string(info.param.action); });

}  // namespace
}  // namespace dravin::test
