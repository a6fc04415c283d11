/*
 * Tests for CommandRunner, which runs a command body through a Prompter, turns whatever the body
 * throws into a message on that prompter, and reports through run's result whether the body
 * finished. Each test gives a fresh ScriptedPrompter to a runner, then checks run's result, the
 * messages the prompter collected and the runner's depth. Stages added with addStage are called
 * around each run: before in the order added, after in reverse, so the first added is outermost. A
 * run started inside another run's body passes the stages again one level deeper.
 */
#include "session/commandrunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "support/scriptedprompter.h"

namespace dravin {
namespace {

// One body and what the runner should make of it: done is run's expected result, shown is the
// exact list of messages the prompter must hold afterwards, and name becomes the test's suffix.
struct ThrowCase {
    const char* name;
    std::function<void()> body;
    bool done;
    std::vector<std::string> shown;
};

class CommandRunnerThrowTest : public ::testing::TestWithParam<ThrowCase> {};

// Whatever a command throws reaches the user as its own sentence; a declined one says nothing.
TEST_P(CommandRunnerThrowTest, ShowsTheSentenceOrNothing) {
    test::ScriptedPrompter prompter;
    CommandRunner runner(prompter);
    EXPECT_EQ(runner.run({"BitBtn7"}, GetParam().body), GetParam().done);
    EXPECT_EQ(prompter.messages, GetParam().shown);
    // Depth is back to zero whether the body returned or threw, so no path through run leaves its
    // nesting count raised.
    EXPECT_EQ(runner.depth(), 0);
}

// A body that returns gives true and no message; each thrown error, a standard library exception
// included, gives false and shows exactly the text it was built with, while AbortError gives false
// and shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CommandRunnerThrowTest,
    ::testing::Values(ThrowCase{"Ends", [] {}, true, {}},
                      ThrowCase{"KeyViolation",
                                [] { throw KeyViolationError("Ο αριθμός του χώρου υπάρχει ήδη."); },
                                false,
                                {"Ο αριθμός του χώρου υπάρχει ήδη."}},
                      ThrowCase{"Io",
                                [] { throw IoError("Το αρχείο δεν γράφτηκε."); },
                                false,
                                {"Το αρχείο δεν γράφτηκε."}},
                      ThrowCase{"Library",
                                [] { throw std::out_of_range("out of range"); },
                                false,
                                {"out of range"}},
                      ThrowCase{"Declined", [] { throw AbortError(); }, false, {}}),
    [](const auto& info) { return info.param.name; });

// Records what the stages saw, in order.
class RecordingStage final : public CommandStage {
public:
    // The log is held by reference, so the vector must outlive the stage; refuses makes before
    // throw.
    RecordingStage(std::string name, std::vector<std::string>& log, bool refuses = false)
        : mName(std::move(name)), mLog(log), mRefuses(refuses) {}
    void before(const Command& c) override {
        mLog.push_back(mName + " before " + std::string(c.name));
        // The entry is logged before the throw, so a refused preparation still appears in the log.
        if (mRefuses) {
            throw EngineError("Η εγγραφή δεν αποθηκεύτηκε.");
        }
    }
    void after(const Command& c, bool done) noexcept override {
        mLog.push_back(mName + " after " + std::string(c.name) + (done ? " done" : " failed"));
    }

private:
    std::string mName;
    std::vector<std::string>& mLog;
    bool mRefuses;
};

TEST(CommandRunnerTest, StagesWrapTheCommandTheLastAddedInnermost) {
    test::ScriptedPrompter prompter;
    CommandRunner runner(prompter);
    std::vector<std::string> log;
    RecordingStage grids("grids", log);
    RecordingStage undo("undo", log);
    runner.addStage(grids);
    runner.addStage(undo);
    runner.run({"nbNext", CommandKind::Navigator},
               [&] { log.push_back("body at depth " + std::to_string(runner.depth())); });
    EXPECT_EQ(log, (std::vector<std::string>{"grids before nbNext", "undo before nbNext",
                                             "body at depth 1", "undo after nbNext done",
                                             "grids after nbNext done"}));
}

// A stage that cannot prepare (a pending edit refused) stops the command before it runs;
// what was prepared is still completed, and the refusal is shown.
TEST(CommandRunnerTest, RefusedPreparationStopsTheCommandAndIsShown) {
    test::ScriptedPrompter prompter;
    CommandRunner runner(prompter);
    std::vector<std::string> log;
    RecordingStage grids("grids", log, true);
    RecordingStage undo("undo", log);
    runner.addStage(grids);
    runner.addStage(undo);
    bool ran = false;
    // Only grids, added first, ever runs: its before throws, so undo is never prepared and the
    // body never runs, yet grids still gets its after with failed, and run returns false.
    EXPECT_FALSE(runner.run({"OpenFile"}, [&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(log,
              (std::vector<std::string>{"grids before OpenFile", "grids after OpenFile failed"}));
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Η εγγραφή δεν αποθηκεύτηκε."});
}

// A command run inside another passes the stages again one level deeper; its failure is
// its own and the outer command goes on.
TEST(CommandRunnerTest, InnerCommandFailsAloneOneLevelDeeper) {
    test::ScriptedPrompter prompter;
    CommandRunner runner(prompter);
    std::vector<std::string> log;
    RecordingStage undo("undo", log);
    runner.addStage(undo);
    // The inner run catches its own RangeError and returns false, which is ignored here, so the
    // outer body returns normally and the outer run reports done.
    const bool done = runner.run({"N17"}, [&] {
        runner.run({"Name", CommandKind::Entry}, [&] {
            log.push_back("inner at depth " + std::to_string(runner.depth()));
            throw RangeError("Το «x» δεν είναι αριθμός.");
        });
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(log,
              (std::vector<std::string>{"undo before N17", "undo before Name", "inner at depth 2",
                                        "undo after Name failed", "undo after N17 done"}));
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Το «x» δεν είναι αριθμός."});
}

// A stage removed before the run gets neither call, and the run still succeeds.
TEST(CommandRunnerTest, RemovedStageSeesNoMore) {
    test::ScriptedPrompter prompter;
    CommandRunner runner(prompter);
    std::vector<std::string> log;
    RecordingStage grids("grids", log);
    runner.addStage(grids);
    runner.removeStage(grids);
    EXPECT_TRUE(runner.run({"nbFirst", CommandKind::Navigator}, [] {}));
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace dravin
