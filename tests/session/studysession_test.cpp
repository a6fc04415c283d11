// The study session every front end works through: opening and making studies, and the
// one rule that decides when the shares are computed before they go out.

#include "session/studysession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/errors.h"
#include "history/history.h"
#include "study/exchangefile.h"
#include "study/filetrash.h"
#include "study/studyfiles.h"
#include "study/tabledefinitions.h"
#include "study/tdravindatat.h"
#include "support/scriptedprompter.h"
#include "support/studyfixture.h"
#include "support/tempdir.h"

namespace dravin {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary tree holding a study folder and a master data folder; the
// constructor writes the master tables there, and the session must open them before any test body
// runs.
class StudySessionTest : public ::testing::Test {
protected:
    StudySessionTest() {
        fs::create_directories(mStudies);
        fs::create_directories(mDataDir);
        test::writeMasterTables(mDataDir);
        EXPECT_TRUE(mSession.openMasters(mDataDir));
    }
    // The study A: the demo study as loaded, never computed.
    void openDemo() {
        // The session opens A first and the demo study is then read into its data; A is on disk
        // afterwards, which later tests rely on when they reopen or remove it.
        mSession.open(mStudies, "A");
        std::ifstream in(test::demoStudyFile(), std::ios::binary);
        loadStudyJson(mSession.data(), in);
        mSession.history().closeStep();
    }
    // The grand-total row, keyed by the floor and space constants, appears in DravinT only once
    // the shares have been computed, as the tests below show.
    bool hasTotals() {
        return mSession.data().DravinT.findKey(
            {Value::integer(kGrandTotalFloor), Value::integer(kGrandTotalXoros)});
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mStudies)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before the paths built from it, and the prompter before the session that takes it,
    // because members are initialized in declaration order.
    test::TempDir mTemp;
    fs::path mDataDir = mTemp / "DB2";
    fs::path mStudies = mTemp / "MELETES";
    test::ScriptedPrompter mPrompter;
    StudySession mSession{mPrompter};
};

// A freshly loaded study counts as changed, so with automatic computation on, the first output
// computes: computeBeforeOutput returns false, the totals are written, and the closed step is
// offered for undo under the computation's name.
TEST_F(StudySessionTest, ARunStartsChangedSoItsFirstOutputComputes) {
    openDemo();
    EXPECT_TRUE(mSession.computationDue(true));
    EXPECT_FALSE(mSession.computeBeforeOutput(true));
    EXPECT_TRUE(hasTotals());
    EXPECT_FALSE(mSession.computationDue(true));
    mSession.history().closeStep();
    EXPECT_EQ(mSession.history().undoName(), "υπολογισμοί χιλιοστών");
}

// A post after a computation makes it due again; computing before the output then also clears
// DataChanged.
TEST_F(StudySessionTest, APostAfterAComputationMakesTheNextOutputComputeAgain) {
    openDemo();
    mSession.compute();
    Table& spaces = mSession.data().DravinT;
    spaces.first();
    spaces.edit();
    spaces.field("AreaClear").setFloat(spaces.field("AreaClear").asFloat() + 10);
    spaces.post();
    EXPECT_TRUE(mSession.computationDue(true));
    EXPECT_FALSE(mSession.computeBeforeOutput(true));
    EXPECT_FALSE(mSession.data().DataChanged);
}

// With automatic computation off nothing is computed and computeBeforeOutput returns true, meaning
// the shares are to be reported as stale.
TEST_F(StudySessionTest, WithoutAutomaticComputationTheSharesAreToldStale) {
    openDemo();
    EXPECT_FALSE(mSession.computationDue(false));
    EXPECT_TRUE(mSession.computeBeforeOutput(false));
    EXPECT_FALSE(hasTotals());
}

// discardNew removes only the files of a study this session created on open; reopening the
// existing A clears openedNew, and the same call then leaves every file in place.
TEST_F(StudySessionTest, OnlyAStudyTheSessionMadeIsDiscarded) {
    mSession.open(mStudies, "N");
    EXPECT_TRUE(mSession.openedNew());
    mSession.discardNew();
    EXPECT_TRUE(files().empty());

    openDemo();
    mSession.open(mStudies, "A");
    EXPECT_FALSE(mSession.openedNew());
    const std::vector<std::string> before = files();
    mSession.discardNew();
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(studyExists(mStudies, "A"));
}

// B is opened first and A second, so A is the open study: removing it is refused with
// kStudyInUseMessage, while removing B succeeds and leaves A.
TEST_F(StudySessionTest, TheOpenStudyIsNotDeletedAnotherIs) {
    mSession.open(mStudies, "B");
    openDemo();
    EXPECT_FALSE(mSession.remove(mStudies, "A"));
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{kStudyInUseMessage});
    EXPECT_TRUE(studyExists(mStudies, "A"));

    EXPECT_TRUE(mSession.remove(mStudies, "B"));
    EXPECT_FALSE(studyExists(mStudies, "B"));
    EXPECT_TRUE(studyExists(mStudies, "A"));
}

// A trash that takes every file into a folder of the test.
class FolderTrash final : public FileTrash {
public:
    explicit FolderTrash(fs::path folder) : mFolder(std::move(folder)) {
        fs::create_directories(mFolder);
    }
    // fs::rename throws on failure, so this trash reports problems by exception rather than by an
    // empty result.
    std::optional<fs::path> moveToTrash(const fs::path& file) override {
        fs::rename(file, mFolder / file.filename());
        return mFolder / file.filename();
    }
    bool putBack(const fs::path& inTrash, const fs::path& original) override {
        fs::rename(inTrash, original);
        return true;
    }

private:
    fs::path mFolder;
};

// The desktop's delete names the study and its folder before it moves anything; the open
// study is refused before any question.
TEST_F(StudySessionTest, TrashAsksNamingTheStudyAndMovesOnlyOnYes) {
    FolderTrash trash(mTemp / "Trash");
    mSession.open(mStudies, "B");
    openDemo();
    EXPECT_FALSE(mSession.moveToTrash(mStudies, "A", trash));
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{kStudyInUseMessage});
    EXPECT_TRUE(mPrompter.questions.empty());

    // A No declines: false is returned, B stays, and exactly one question was asked, naming the
    // study and its folder.
    mPrompter.script({Prompter::Answer::No});
    EXPECT_FALSE(mSession.moveToTrash(mStudies, "B", trash));
    EXPECT_TRUE(studyExists(mStudies, "B"));
    ASSERT_EQ(mPrompter.questions.size(), 1u);
    EXPECT_EQ(mPrompter.questions[0], "Να μεταφερθεί η μελέτη «B» (φάκελος " + mStudies.string() +
                                          ") στα απορρίμματα του συστήματος; Από εκεί μπορεί "
                                          "να ανακτηθεί.");

    // Yes moves the study's file into the trash folder and leaves the other study alone.
    mPrompter.script({Prompter::Answer::Yes});
    EXPECT_TRUE(mSession.moveToTrash(mStudies, "B", trash));
    EXPECT_FALSE(studyExists(mStudies, "B"));
    EXPECT_TRUE(fs::exists(mTemp / "Trash" / "B.DVT"));
    EXPECT_TRUE(studyExists(mStudies, "A"));
}

// Opening in a folder that does not exist throws IoError, creates no folder and leaves the
// session's data without a study name.
TEST_F(StudySessionTest, AStudyInAFolderThatIsNotThereIsRefusedAndNothingMade) {
    EXPECT_THROW(mSession.open(mTemp / "missing", "A"), IoError);
    EXPECT_FALSE(fs::exists(mTemp / "missing"));
    EXPECT_TRUE(mSession.data().studyName().empty());
}

}  // namespace
}  // namespace dravin
