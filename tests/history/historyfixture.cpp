/*
 * Sets up a study with a history over it and the random changes that the history tests run. The
 * constructor opens study "T", installs the entry rules, adds two owners and four spaces, then
 * creates the History and records the first export. act runs one change as one step: it swallows
 * the rule and engine errors the change throws, cancels any unposted record, closes the step, and
 * keeps mExports aligned with the history's positions. Each other helper makes one change through
 * the engine, picking its target with the generator. changeBehindTheHistory instead writes the
 * space table through a second Table while the fixture's own one is closed.
 */
#include "historyfixture.h"

#include <sstream>

#include "base/errors.h"
#include "base/feedback.h"
#include "berokfixture.h"
#include "compute/computation.h"
#include "compute/entryrules.h"
#include "compute/floorrepetition.h"
#include "import/berokimport.h"
#include "study/exchangefile.h"
#include "support/values.h"

namespace dravin::test {
namespace {

// Both bounds are inclusive, so pick(random, 0, 1) gives 0 or 1 with equal chance.
int pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

double area(std::mt19937& random) {
    // Whole hundredths from 500 to 15000, so areas run from 5.00 to 150.00 in steps of 0.01.
    return pick(random, 500, 15000) / 100.0;
}

// A row of the space table that is a space, not a total or the future row; -1 when none.
int spaceRow(Table& spaces, std::mt19937& random) {
    std::vector<int> rows;
    // The optional index is dereferenced directly, so the space table's definition must have an
    // IDXoros field.
    const int kind = *spaces.def().fieldIndex("IDXoros");
    for (int r = 0; r < spaces.recordCount(); ++r) {
        const int k = spaces.rowValue(r, kind).toInteger();
        // Kind 0 and kinds of 900 and above are left out; all four spaces the constructor adds
        // (kinds 10, 20, 10, 213) qualify.
        if (k > 0 && k < 900) {
            rows.push_back(r);
        }
    }
    // Otherwise each candidate row is equally likely.
    return rows.empty() ? -1
                        : rows[static_cast<std::size_t>(pick(random, 0, int(rows.size()) - 1))];
}

}  // namespace

HistoryFixture::HistoryFixture(std::size_t byteLimit) {
    mData.OpenStudy(mStudiesDir, "T");
    installEntryRules(mData, mPrompter);
    addOwner("Παπαδόπουλος", 1);
    addOwner("Ιωάννου", 2);
    addSpace(0, 10, 1, 80.0, 1);
    addSpace(0, 20, 1, 12.5, 2);
    addSpace(1, 10, 1, 95.0, 2);
    addSpace(1, 213, 1, 20.0, 0);
    mHistory = std::make_unique<History>(mData, byteLimit);
    mExports.push_back(exported());
}

std::string HistoryFixture::exported() {
    std::ostringstream out;
    exportStudyJson(mData, out);
    return out.str();
}

History::Closed HistoryFixture::act(const std::function<void()>& change,
                                    std::optional<StepKind> kind) {
    // The kind is set before the change runs, so it belongs to the step that closeStep closes
    // below.
    if (kind) {
        mHistory->nameStep(*kind);
    }
    // Only AbortError and EngineError are caught; any other exception leaves act before the step
    // is closed.
    try {
        change();
    } catch (const AbortError&) {
    } catch (const EngineError&) {
    }
    // A refused post stays open in the desktop until the user corrects it; here it goes.
    for (Table* t : mData.workingSet()) {
        // Dropping the record a refused post left in edit or insert state means closeStep and the
        // export see only posted data.
        t->cancel();
    }
    const History::Closed closed = mHistory->closeStep();
    const std::string now = exported();
    if (closed.added) {
        // With new position p and d steps dropped from the front, the new export goes at p + d
        // before trimming. For example, exports e0..e3 at old position 2, d = 1 and new position 2
        // become e0,e1,e2, then e0,e1,e2,now, then e1,e2,now, so index 2 holds now.
        mExports.resize(mHistory->position() + closed.dropped);
        mExports.push_back(now);
        mExports.erase(mExports.begin(), mExports.begin() + static_cast<long>(closed.dropped));
    } else if (!closed.cleared) {
        EXPECT_EQ(now, mExports[mHistory->position()])
            << "a change that made no step changed the study";
    }
    return closed;
}

void HistoryFixture::editSpace(std::mt19937& random) {
    Table& spaces = mData.DravinT;
    const int row = spaceRow(spaces, random);
    if (row < 0) {
        return;
    }
    spaces.moveTo(row);
    spaces.edit();
    spaces.field("AreaClear").setFloat(area(random));
    // Half the time the room count changes too, to 1..5.
    if (pick(random, 0, 1)) {
        spaces.field("NumberofRooms").setInteger(pick(random, 1, 5));
    }
    // One time in four the owner becomes 1 or 2, the two owners the constructor adds.
    if (pick(random, 0, 3) == 0) {
        spaces.field("IDowner").setInteger(pick(random, 1, 2));
    }
    // If the rules refuse this post, act catches the error and cancels the edit.
    spaces.post();
}

void HistoryFixture::insertSpace(std::mt19937& random) {
    Table& spaces = mData.DravinT;
    spaces.append();
    // The floor/kind/number key can repeat an existing space, so the rules may refuse the post.
    spaces.field("IDfloor").setInteger(pick(random, -1, 1));
    spaces.field("IDXoros").setInteger(pick(random, 0, 1) ? 10 : 20);
    spaces.field("NumberXoros").setInteger(pick(random, 1, 6));
    spaces.field("AreaClear").setFloat(area(random));
    spaces.post();
}

void HistoryFixture::deleteSpace(std::mt19937& random) {
    Table& spaces = mData.DravinT;
    const int row = spaceRow(spaces, random);
    if (row < 0) {
        return;
    }
    spaces.moveTo(row);
    // The queued Yes answers a question the removal asks through the prompter given to the entry
    // rules.
    mPrompter.script({Prompter::Answer::Yes});
    spaces.remove();
}

void HistoryFixture::repeatFloor(std::mt19937& random) {
    const int floors[] = {-1, 0, 1, 40};
    const int source = floors[pick(random, 0, 3)];
    int target = floors[pick(random, 0, 3)];
    if (target == source) {
        // A target equal to the source is moved to another floor, e.g. source 40 and target 40
        // give target 1, and source 1 and target 1 give target 0.
        target = source == 1 ? 0 : 1;
    }
    RepeatFloor(mData, source, target);
}

void HistoryFixture::importSpaces(std::mt19937& random) {
    std::vector<BerokRow> rows;
    for (int n = pick(random, 1, 6); n > 0; --n) {
        // Use code 0 on "ισόγειο" or "οροφ.-1", which the import tests turn into kind 10 on floor
        // 0 or 1.
        rows.emplace_back(pick(random, 0, 1) ? "ισόγειο" : "οροφ.-1", 0, area(random));
    }
    const auto dir = mTemp / "BEROK";
    std::filesystem::create_directories(dir);
    // writeBerokTable removes the previous file first, so each call reads only its own rows.
    writeBerokTable(dir, rows);
    BerokImport import(mData);
    import.OpenBerokTable(dir);
    import.ImportBerokSpaces();
}

void HistoryFixture::compute() {
    SilentFeedback silent;
    ComputeAll(mData, silent);
}

void HistoryFixture::editFloorParameter(std::mt19937& random) {
    Table& floors = mData.FloorT;
    floors.moveTo(pick(random, 0, floors.recordCount() - 1));
    floors.edit();
    // Coefficient from 0.50 to 1.50 in steps of 0.01.
    floors.field("Coef1").setFloat(pick(random, 50, 150) / 100.0);
    floors.post();
}

void HistoryFixture::initParameters() {
    mData.InitFloorParameters();
    mData.InitXorosParameters();
}

void HistoryFixture::editGeneralData(std::mt19937& random) {
    Table& general = mData.GenDataT;
    // No moveTo: the general data table's current record is the one edited.
    general.edit();
    switch (pick(random, 0, 2)) {
        case 0:
            general.field("AreaOikopedo").setFloat(area(random) * 4);
            break;
        case 1:
            general.field("Name1").setString("Οικοδομή " + std::to_string(pick(random, 1, 99)));
            break;
        default:
            general.field("Notes1").setString("Σημείωση " + std::to_string(pick(random, 1, 99)));
    }
    general.post();
}

void HistoryFixture::addOwnerAt(std::mt19937& random) {
    // Numbers 3..9 lie past the constructor's owners 1 and 2; names and numbers can repeat across
    // calls.
    addOwner("Ιδιοκτήτης " + std::to_string(pick(random, 1, 9)), pick(random, 3, 9));
}

void HistoryFixture::changeBehindTheHistory(const std::function<void(Table&)>& change) {
    Table& spaces = mData.DravinT;
    // The space table is closed first so the second Table is the only one holding its store.
    spaces.close();
    {
        // Same definition, directory and name, so this Table writes the space table's own data.
        Table other("Other", spaces.def());
        other.setDirectory(spaces.directory());
        other.setTableName(spaces.tableName());
        other.open();
        change(other);
        other.close();
    }
    // Reopening after the inner scope has closed the other Table makes the fixture's table read
    // the outside change.
    spaces.open();
}

}  // namespace dravin::test
