#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "history/history.h"
#include "support/scriptedprompter.h"
#include "support/studyfixture.h"

namespace dravin::test {

// The study "T" with the entry rules, a few spaces and owners, and a history over it.
// Every change goes through the engine as the desktop makes it; a step is closed after
// each, and the study's exchange export taken at each place of the history.
class HistoryFixture : public StudyFixture {
protected:
    explicit HistoryFixture(std::size_t byteLimit = History::kDefaultByteLimit);

    std::string exported();
    // Runs a change as one user action (named when it is a command) and closes its step;
    // a change the rules refuse ends as the desktop ends it.
    History::Closed act(const std::function<void()>& change,
                        std::optional<StepKind> kind = std::nullopt);

    // The changes of the random sequences; each picks what it works on with the generator.
    void editSpace(std::mt19937& random);
    void insertSpace(std::mt19937& random);
    void deleteSpace(std::mt19937& random);
    void repeatFloor(std::mt19937& random);
    void importSpaces(std::mt19937& random);
    void compute();
    void editFloorParameter(std::mt19937& random);
    void initParameters();
    void editGeneralData(std::mt19937& random);
    void addOwnerAt(std::mt19937& random);

    // Writes to the space table past the history, as another program would.
    void changeBehindTheHistory(const std::function<void(Table&)>& change);

    ScriptedPrompter mPrompter;
    std::unique_ptr<History> mHistory;
    // The export at each place of the history: [position] is the study as it stands.
    std::vector<std::string> mExports;
};

}  // namespace dravin::test
