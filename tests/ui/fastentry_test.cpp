// Typing spaces in as an engineer does: by keys, with the decimal comma of a Greek
// keypad, lists searched by words, new rows from the keyboard; and what the other rows
// show meanwhile.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "compute/entryrules.h"
#include "inputdriver.h"
#include "study/tdravindatat.h"
#include "text/cp1253.h"
#include "text/greekcollation.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

class FastEntryTest : public ProgramFixture {
public:
    FastEntryTest() { showDemoWindow(); }

    Table& spaces() { return mMain->data().DravinT; }
    QTableView* grid() { return mMain->grid(1); }
    QAbstractItemModel* model() { return grid()->model(); }
    QToolButton* button(const char* name) { return mMain->findChild<QToolButton*>(name); }

    void key(Qt::Key k) {
        input::key(grid(), k);
        ++mKeys;
    }
    void type(const QString& text) {
        input::type(grid(), text);
        mKeys += static_cast<int>(text.size());
    }
    void click(QToolButton* b) {
        input::click(b);
        ++mClicks;
    }
    void clickCell(int row, int column) {
        input::clickCell(grid(), row, column);
        ++mClicks;
    }
    QString shown(int row, int column) { return model()->index(row, column).data().toString(); }

    // The names a row shows, by the record's key.
    std::map<std::string, std::string> namesShown() {
        std::map<std::string, std::string> names;
        for (int row = 0; row < spaces().recordCount(); ++row) {
            names[keyOf(spaces(), row)] = (shown(row, kFloorColumn) + "|" +
                                           shown(row, kKindColumn) + "|" + shown(row, kOwnerColumn))
                                              .toStdString();
        }
        return names;
    }

    // The rows whose names differ from those given, as "key: before → now" lines.
    std::string rowsChangedFrom(const std::map<std::string, std::string>& before) {
        std::string changed;
        for (const auto& [key, names] : namesShown()) {
            const auto was = before.find(key);
            if (was == before.end()) {
                changed += key + ": new\n";
            } else if (was->second != names) {
                changed += key + ": " + was->second + " → " + names + "\n";
            }
        }
        return changed;
    }

    int mKeys = 0;
    int mClicks = 0;
};

// The record being inserted lends its floor, kind and owner to no other row, neither
// while it is typed nor once it has found its place.
TEST_F(FastEntryTest, OtherRowsKeepTheirNamesAroundANewRecord) {
    const int basement = 6;  // a parking place of the basement
    clickCell(basement, kNumberColumn);
    const auto before = namesShown();
    click(button("nbInsert"));
    const int pending = model()->rowCount() - 1;
    clickCell(pending, kFloorColumn);
    type("ισογ");
    key(Qt::Key_Return);
    clickCell(pending, kNumberColumn);
    type("7");
    key(Qt::Key_Tab);
    type("καταστ");
    key(Qt::Key_Tab);
    clickCell(pending, kRoomsColumn);
    type("2");
    ASSERT_EQ(spaces().state(), TableState::Insert);
    EXPECT_EQ(rowsChangedFrom(before), "") << "while the new record is typed";
    EXPECT_EQ(shown(pending, kKindColumn), "Κατάστημα");

    clickCell(pending, kOwnerColumn);
    type("ευαγ");
    key(Qt::Key_Return);  // the last cell: the record goes to its place, a new row opens
    ASSERT_EQ(spaces().state(), TableState::Insert);
    key(Qt::Key_Up);  // the new row, untouched, goes
    ASSERT_EQ(spaces().state(), TableState::Browse);
    EXPECT_EQ(rowsChangedFrom(before), "0/40/7: new\n");
    for (int row = 0; row < spaces().recordCount(); ++row) {
        if (keyOf(spaces(), row) == "0/40/7") {
            EXPECT_EQ(shown(row, kOwnerColumn), "Ευαγγέλου Ιωάννης");
        }
    }
    EXPECT_TRUE(mPrompter.messages.empty());
}

struct SearchCase {
    const char* typed;
    int floor;  // what the record takes; 1 when nothing is found and it keeps its own
};

class FloorSearchTest : public FastEntryTest, public ::testing::WithParamInterface<SearchCase> {};

// The floor list finds a floor by any words of its name, the best match first.
TEST_P(FloorSearchTest, TypedWordsPickTheFloor) {
    int row = 0;
    while (fieldOf(spaces(), row, "IDfloor").toInteger() != 1) {
        ++row;
    }
    clickCell(row, kNumberColumn);
    key(Qt::Key_Insert);  // a new space on floor 1
    type("77");
    key(Qt::Key_Tab);
    key(Qt::Key_Escape);  // the kind's editor, opened by Tab, closes untouched
    key(Qt::Key_Home);
    type(QString::fromUtf8(GetParam().typed));
    key(Qt::Key_Return);
    click(button("nbPost"));
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{});
    int found = 0;
    for (int r = 0; r < spaces().recordCount(); ++r) {
        found += keyOf(spaces(), r) == std::to_string(GetParam().floor) + "/10/77";
    }
    EXPECT_EQ(found, 1);
}

INSTANTIATE_TEST_SUITE_P(Words, FloorSearchTest,
                         ::testing::Values(SearchCase{"β ορ", 2}, SearchCase{"ΟΡΟΦ γ", 3},
                                           SearchCase{"υπογ", -1}, SearchCase{"ζ υπ", -7},
                                           SearchCase{"12", 12}, SearchCase{"ξψ", 1},
                                           SearchCase{"Ж", 1}));

struct CommaCase {
    const char* typed;
    double stored;     // the area kept; the old one when refused
    const char* said;  // the refusal, or null
};

class DecimalCommaTest : public FastEntryTest, public ::testing::WithParamInterface<CommaCase> {};

TEST_P(DecimalCommaTest, AreaTypedWithEitherMark) {
    const int row = 3;
    const std::string record = keyOf(spaces(), row);
    const double old = fieldOf(spaces(), row, "AreaClear").toReal();
    const bool refused = GetParam().said != nullptr;
    clickCell(row, kAreaColumn);
    type(QString::fromUtf8(GetParam().typed));
    key(Qt::Key_Up);
    input::settle();
    EXPECT_EQ(mPrompter.messages.size(), refused ? 1u : 0u);
    if (refused) {
        EXPECT_EQ(mPrompter.messages.front(), GetParam().said);
    }
    spaces().checkBrowseMode();
    for (int r = 0; r < spaces().recordCount(); ++r) {
        if (keyOf(spaces(), r) == record) {
            EXPECT_DOUBLE_EQ(fieldOf(spaces(), r, "AreaClear").toReal(),
                             refused ? old : GetParam().stored);
            EXPECT_EQ(shown(r, kAreaColumn),
                      QString::number(refused ? old : GetParam().stored, 'f', 2));
        }
    }
}

// A measure no building has is refused as typed, as a number that is none is.
INSTANTIATE_TEST_SUITE_P(
    Marks, DecimalCommaTest,
    ::testing::Values(
        CommaCase{"7,90", 7.9, nullptr}, CommaCase{"7.90", 7.9, nullptr},
        CommaCase{"1 234,5", 1234.5, nullptr},
        CommaCase{"1.234,5", 0, "Το «1.234,5» δεν είναι αριθμός."},
        CommaCase{"7,9,0", 0, "Το «7,9,0» δεν είναι αριθμός."},
        CommaCase{"-8,4", 0, "Το πεδίο AreaClear δέχεται τιμές από 0 έως 10 000 000 m², όχι -8.4."},
        CommaCase{"20000000", 0,
                  "Το πεδίο AreaClear δέχεται τιμές από 0 έως 10 000 000 m², όχι 20000000."}));

// Down past the last row starts a record on that row's floor; left untouched it is
// dropped; Tab past the last cell and Insert start one too.
TEST_F(FastEntryTest, NewRowsFromTheKeyboard) {
    const int count = spaces().recordCount();
    const int last = count - 1;
    const Value lastFloor = fieldOf(spaces(), last, "IDfloor");
    clickCell(last, kAreaColumn);

    key(Qt::Key_Down);
    ASSERT_EQ(spaces().state(), TableState::Insert);
    EXPECT_EQ(grid()->currentIndex(), model()->index(count, kAreaColumn));
    EXPECT_EQ(spaces().fieldValue("IDfloor"), lastFloor);
    EXPECT_EQ(shown(count, kFloorColumn), shown(last, kFloorColumn));
    EXPECT_FALSE(spaces().fieldValue("Height").isBlank()) << "the floor rule ran";

    key(Qt::Key_Up);
    EXPECT_EQ(spaces().state(), TableState::Browse);
    EXPECT_EQ(spaces().recordCount(), count) << "an untouched new row is dropped";

    clickCell(last, kOwnerColumn);
    key(Qt::Key_Tab);
    ASSERT_EQ(spaces().state(), TableState::Insert);
    EXPECT_EQ(grid()->currentIndex(), model()->index(count, kFloorColumn));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    type("9");
    key(Qt::Key_Return);  // posts nothing yet: moves on to the kind
    EXPECT_EQ(grid()->currentIndex().column(), kKindColumn);
    EXPECT_EQ(spaces().state(), TableState::Insert);
    key(Qt::Key_Escape);
    key(Qt::Key_Insert);  // leaving for a new record posts the one typed
    ASSERT_EQ(spaces().state(), TableState::Insert);
    EXPECT_EQ(spaces().recordCount(), count + 1);
    EXPECT_EQ(spaces().fieldValue("IDfloor"), lastFloor);
    click(button("nbCancel"));
    EXPECT_EQ(spaces().recordCount(), count + 1);
    EXPECT_TRUE(mPrompter.messages.empty());
}

// The spaces of the trial's building, typed in from an empty table.
struct SpaceTyped {
    int floorId;
    int kindId;  // 0: the kind the floor gives
    const char* number;
    const char* rooms;
    const char* area;  // as a Greek keypad types it
    int ownerId;       // 0: a common space
};

const std::vector<SpaceTyped>& building() {
    static const std::vector<SpaceTyped> spaces{
        {-1, 0, "1", "", "8,40", 1},    {-1, 0, "2", "", "7,90", 2},
        {-1, 80, "1", "", "12,50", 3},  {-1, 80, "2", "", "12,50", 6},
        {-1, 213, "1", "", "18,20", 0}, {0, 40, "1", "", "112,30", 8},
        {0, 40, "2", "", "95,80", 4},   {0, 211, "1", "", "22,40", 0},
        {1, 0, "1", "3", "105,40", 1},  {1, 0, "2", "2", "88,60", 2},
        {1, 213, "1", "", "18,20", 0},  {2, 0, "1", "3", "105,40", 3},
        {2, 0, "2", "2", "88,60", 5},   {2, 213, "1", "", "18,20", 0},
        {3, 0, "1", "3", "105,40", 6},  {3, 0, "2", "2", "88,60", 7},
        {3, 213, "1", "", "18,20", 0},
    };
    return spaces;
}

enum List { Floors, Kinds, Owners };

class BuildingEntryTest : public FastEntryTest {
public:
    BuildingEntryTest() {
        spaces().emptyTable();
        input::settle();
    }

    // As before the grid took records by key: "+" and a click into the new row for
    // each space, every list searched by the beginning of the whole name, as a list that
    // cannot be typed into finds it.
    void typeWithButtonAndClicks(const SpaceTyped& s) {
        click(button("nbInsert"));
        clickCell(model()->rowCount() - 1, kFloorColumn);
        type(wholeNamePrefix(name(Floors, s.floorId), Floors));
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        type(s.number);
        key(Qt::Key_Tab);
        if (s.kindId != 0) {
            type(wholeNamePrefix(name(Kinds, s.kindId), Kinds));
        }
        key(Qt::Key_Tab);
        type(s.rooms);
        key(Qt::Key_Tab);
        type(QString(s.area).replace(',', '.'));
        key(Qt::Key_Tab);  // the height the floor gave
        key(Qt::Key_Tab);  // the volume, computed
        key(Qt::Key_Tab);
        if (s.ownerId != 0) {
            type(wholeNamePrefix(name(Owners, s.ownerId), Owners));
            key(Qt::Key_Tab);
        }
    }

    // By keys alone: each row comes from the one before, its floor kept unless typed;
    // the lists searched by words.
    void typeByKeys(const SpaceTyped& s, int floorAbove) {
        if (s.floorId != floorAbove) {
            type(shortestSearch(name(Floors, s.floorId), Floors));
            key(Qt::Key_Return);
        } else {
            key(Qt::Key_Tab);
        }
        key(Qt::Key_Tab);  // past the abbreviation
        type(s.number);
        key(Qt::Key_Return);
        if (s.kindId != 0) {
            type(shortestSearch(name(Kinds, s.kindId), Kinds));
        }
        key(Qt::Key_Return);
        type(s.rooms);
        key(Qt::Key_Return);
        type(s.area);
        key(Qt::Key_Return);  // the height the floor gave
        key(Qt::Key_Return);  // the volume, computed
        key(Qt::Key_Return);
        if (s.ownerId != 0) {
            type(shortestSearch(name(Owners, s.ownerId), Owners));
        }
        key(Qt::Key_Return);  // the last cell: on to a new row
    }

    // The shortest beginning of a name that finds it in its list, both as a list that
    // cannot be typed into finds it (the first name beginning so) and as the word search
    // does; the former alone would at times be a key shorter.
    QString wholeNamePrefix(const QString& whole, List list) {
        const std::vector<QString> names = listNames(list);
        for (int n = 1; n <= whole.size(); ++n) {
            const QString prefix = whole.left(n);
            const auto first = std::find_if(names.begin(), names.end(), [&](const QString& o) {
                return o.startsWith(prefix, Qt::CaseInsensitive);
            });
            if (first != names.end() && *first == whole && bestByWords(prefix, names) == whole) {
                return prefix;
            }
        }
        return whole;
    }

    // The shortest beginning of a name that the word search finds it by.
    QString shortestSearch(const QString& whole, List list) {
        const std::vector<QString> names = listNames(list);
        for (int n = 1; n <= whole.size(); ++n) {
            if (bestByWords(whole.left(n), names) == whole) {
                return whole.left(n);
            }
        }
        return whole;
    }

    static QString bestByWords(const QString& typed, const std::vector<QString>& names) {
        QString best;
        int bestRank = 0;
        for (const QString& n : names) {
            const auto rank = wordSearchRank(cp1253::encode(typed.toStdString()),
                                             cp1253::encode(n.toStdString()));
            if (rank && (best.isNull() || *rank < bestRank)) {
                best = n;
                bestRank = *rank;
            }
        }
        return best;
    }

    Table& listTable(List list) {
        TDravinDataT& d = mMain->data();
        return list == Floors ? d.FloorT : (list == Kinds ? d.XorosT : d.OwnersT);
    }
    static const char* nameField(List list) { return list == Floors ? "Name1" : "Name"; }
    static const char* keyField(List list) {
        return list == Floors ? "IDFloor" : (list == Kinds ? "IDXoros" : "ID");
    }

    QString name(List list, int key) {
        Table& t = listTable(list);
        const int row = t.locate(*t.def().fieldIndex(keyField(list)), Value::integer(key));
        return row < 0 ? QString()
                       : QString::fromStdString(cp1253::decode(
                             t.rowValue(row, *t.def().fieldIndex(nameField(list))).textBytes()));
    }

    std::vector<QString> listNames(List list) {
        Table& t = listTable(list);
        std::vector<QString> names;
        for (int row = 0; row < t.recordCount(); ++row) {
            names.push_back(QString::fromStdString(
                cp1253::decode(t.rowValue(row, *t.def().fieldIndex(nameField(list))).textBytes())));
        }
        return names;
    }

    void expectBuildingOnDisk() {
        spaces().close();
        spaces().open();
        ASSERT_EQ(spaces().recordCount(), static_cast<int>(building().size()));
        for (const SpaceTyped& s : building()) {
            const int kind = s.kindId != 0 ? s.kindId : (s.floorId < 0 ? 20 : 10);
            const std::string key =
                std::to_string(s.floorId) + "/" + std::to_string(kind) + "/" + s.number;
            int found = -1;
            for (int row = 0; row < spaces().recordCount(); ++row) {
                found = keyOf(spaces(), row) == key ? row : found;
            }
            ASSERT_GE(found, 0) << key;
            EXPECT_DOUBLE_EQ(fieldOf(spaces(), found, "AreaClear").toReal(),
                             QString(s.area).replace(',', '.').toDouble())
                << key;
            EXPECT_EQ(fieldOf(spaces(), found, "IDowner").toInteger(), s.ownerId) << key;
            EXPECT_EQ(fieldOf(spaces(), found, "NumberofRooms").toInteger(),
                      QString(s.rooms).toInt())
                << key;
        }
    }

    void report(const char* route) {
        const double n = static_cast<double>(building().size());
        std::printf("%s: %d keystrokes and %d clicks for %zu spaces (%.1f and %.1f per space)\n",
                    route, mKeys, mClicks, building().size(), mKeys / n, mClicks / n);
        RecordProperty(std::string(route) + "_keys", mKeys);
        RecordProperty(std::string(route) + "_clicks", mClicks);
    }
};

TEST_F(BuildingEntryTest, WithTheButtonAndClicks) {
    for (const SpaceTyped& s : building()) {
        typeWithButtonAndClicks(s);
    }
    click(button("nbPost"));
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{});
    report("button_and_clicks");
    expectBuildingOnDisk();
}

TEST_F(BuildingEntryTest, ByKeysAlone) {
    grid()->setFocus();
    key(Qt::Key_Insert);    // the empty table's first row
    int floorAbove = 1000;  // none yet
    for (const SpaceTyped& s : building()) {
        typeByKeys(s, floorAbove);
        floorAbove = s.floorId;
    }
    ASSERT_EQ(spaces().state(), TableState::Insert);
    key(Qt::Key_Up);  // the row after the last space, untouched, goes
    EXPECT_EQ(mPrompter.messages, std::vector<std::string>{});
    report("keys");
    expectBuildingOnDisk();
}

}  // namespace
}  // namespace dravin::test
