/*
 * Provides the shared fixture and helpers for UI tests. The helpers are a scripted file chooser
 * fed from a queue of answers, lookups into study tables by field name, a timeout guard for modal
 * dialogs, and a timer that acts on a top-level window once it appears. `ProgramFixture` builds a
 * temporary program directory with data and studies subfolders holding the master tables, and
 * sends help requests to a recorder. Each `start` call replaces the main window. The prompter and
 * file chooser are redirected before `Run` sets the window up. Menu items are reached with real
 * mouse and key events, opening nested menus through their parents.
 */
#include "uifixture.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <fstream>

#include "inputdriver.h"
#include "study/exchangefile.h"
#include "support/studyfixture.h"
#include "text/cp1253.h"
#include "ui/dialogs/tdravinparam1.h"
#include "ui/dialogs/tdravinparam2.h"
#include "ui/history/undohistory.h"
#include "ui/qtprompter.h"

namespace dravin::test {

// Every request is recorded, even an unexpected one. A null `QString` in the queue stands for a
// cancelled dialog. An empty but non-null string is returned as a file name.
std::optional<QString> ScriptedFiles::choose(QWidget*, const Request& request) {
    requests.push_back(request);
    if (mAnswers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
        return std::nullopt;
    }
    const QString file = mAnswers.front();
    mAnswers.pop_front();
    if (file.isNull()) {
        return std::nullopt;
    }
    return file;
}

QString qs(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// Dereferences the field index, so `name` must be a field of the table.
Value fieldOf(const Table& t, int row, const char* name) {
    return t.rowValue(row, *t.def().fieldIndex(name));
}

// Builds a key such as `1/3/-` for floor 1, kind 3 and a blank space number. Blank values become
// `-` so the key has the same shape for every row.
std::string keyOf(const Table& spaces, int row) {
    std::string key;
    for (const char* name : {"IDfloor", "IDXoros", "NumberXoros"}) {
        const Value v = spaces.rowValue(row, *spaces.def().fieldIndex(name));
        key += (key.empty() ? "" : "/") +
               (v.isBlank() ? std::string("-") : std::to_string(v.toInteger()));
    }
    return key;
}

// Scans upward from the last row and stops at row 1, because a match needs a predecessor. If no
// pair is found it reports a failure and returns 0.
int spaceAfterTwin(const Table& spaces) {
    const int floor = *spaces.def().fieldIndex("IDfloor");
    const int kind = *spaces.def().fieldIndex("IDXoros");
    const int number = *spaces.def().fieldIndex("NumberXoros");
    for (int row = spaces.recordCount() - 1; row > 0; --row) {
        const auto same = [&](int field) {
            return spaces.rowValue(row, field) == spaces.rowValue(row - 1, field);
        };
        if (!spaces.rowValue(row - 1, number).isBlank() && same(floor) && same(kind)) {
            return row;
        }
    }
    ADD_FAILURE() << "the study has no two spaces of one floor and kind";
    return 0;
}

// If nobody answers within 5 seconds, the dialog ends with -1 so the test cannot hang. The guard
// lives on the stack, so it stops when `exec` returns.
int execGuarded(QDialog& dialog) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] { dialog.done(-1); });
    guard.start(5000);
    return dialog.exec();
}

// Every 10 ms, offers each visible top-level widget of class `className` to `act` until it returns
// true. `className` is kept as a pointer, so it must stay valid while the timer runs.
void whenShown(const char* className, std::function<bool(QWidget*)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, className, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits(className) && act(w)) {
                timer->stop();
                timer->deleteLater();
                return;
            }
        }
        // Whatever stands in the way is closed, so that a failing test ends.
        ++*tries;
        // Reports the failure once, after about 5 seconds. From then on, each tick closes the
        // active modal widget. After 1000 ticks the timer stops and deletes itself.
        if (*tries == 500) {
            ADD_FAILURE() << "no " << className << " was shown";
        }
        if (*tries >= 500) {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        }
        if (*tries >= 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

ProgramFixture::ProgramFixture()
    : mProgramDir(mTemp.path()), mDataDir(mTemp / "DB2"), mStudiesDir(mTemp / "MELETES") {
    std::filesystem::create_directories(mDataDir);
    std::filesystem::create_directories(mStudiesDir);
    writeMasterTables(mDataDir);
    // All help requests go to `mHelp` while the fixture lives.
    HelpSystem::setViewer(mHelp);
}

ProgramFixture::~ProgramFixture() {
    // Destroys the window while the recorder is still attached, and only then detaches it.
    finish();
    HelpSystem::setViewer(nullptr);
}

RunArguments ProgramFixture::standalone() const {
    RunArguments args;
    args.programDir = mProgramDir;
    args.printFontName = "Times New Roman";  // read only in embedded mode
    return args;
}

RunArguments ProgramFixture::embedded(const QString& studiesDir, const QString& study,
                                      const QString& font) const {
    RunArguments args;
    args.programDir = mProgramDir;
    args.embedded = true;
    // In embedded mode the data directory comes from the caller's arguments; here it is the
    // fixture's `DB2` folder.
    args.dataDir = qs(mDataDir);
    args.studiesDir = studiesDir;
    args.studyName = study;
    args.printFontName = font;
    return args;
}

TDravinMain& ProgramFixture::start(const RunArguments& args) {
    // At most one window exists at a time. Routing the prompter and chooser before `setUp` means
    // messages and file requests raised during setup are captured.
    finish();
    mMain = std::make_unique<TDravinMain>();
    mMain->prompter().route(&mPrompter);
    mMain->setFileChooser(mFiles);
    dravin::Run(args).setUp(*mMain);
    return *mMain;
}

void ProgramFixture::finish() {
    mMain.reset();
}

void ProgramFixture::loadDemoStudy() {
    std::ifstream in(demoStudyFile());
    // A failed assertion here returns from this helper only, so callers should not expect the
    // study to be loaded after it.
    ASSERT_TRUE(in) << demoStudyFile();
    loadStudyJson(mMain->data(), in);
    // Makes the first space current so tests start from a known row.
    mMain->data().DravinT.first();
    // The demo study is where the window's history starts.
    mMain->history().closeStep();
    mMain->history().clear();
}

// Activates the window and focuses grid 1, so keystrokes sent next reach the grid. `settle` then
// lets pending events run.
void ProgramFixture::showDemoWindow() {
    start(standalone());
    loadDemoStudy();
    mMain->show();
    QApplication::setActiveWindow(mMain.get());
    mMain->grid(1)->setFocus();
    input::settle();
}

// `floors` picks the floors dialog (`TDravinParam1`) and otherwise the second parameter dialog.
// `study` is passed to `SelectTable`.
std::unique_ptr<ParamDialog> ProgramFixture::openParameters(bool floors, bool study) {
    std::unique_ptr<ParamDialog> d;
    if (floors) {
        d = std::make_unique<TDravinParam1>(mMain.get(), mMain->data());
    } else {
        d = std::make_unique<TDravinParam2>(mMain.get(), mMain->data());
    }
    d->setPrompter(&mPrompter);
    d->SelectTable(study);
    return d;
}

std::string ProgramFixture::iniText() const {
    // The INI file is written in code page 1253, so it is decoded before tests compare its text.
    return cp1253::decode(readFile(mProgramDir / "DRAVIN.INI"));
}

namespace {

// Opens the menu as a person does: from the menu bar, or from the menu that holds it.
void openMenu(TDravinMain& main, QMenu* menu) {
    auto* bar = main.findChild<QMenuBar*>();
    ASSERT_TRUE(bar && menu);
    // A menu on the bar is opened with a click. A nested menu opens its parent first, recursively,
    // then its own item.
    if (bar->actions().contains(menu->menuAction())) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    } else {
        auto* holder = qobject_cast<QMenu*>(menu->parentWidget());
        ASSERT_TRUE(holder);
        openMenu(main, holder);
        // A click makes the item current; the arrow opens its menu at once.
        QTest::mouseClick(holder, Qt::LeftButton, {},
                          holder->actionGeometry(menu->menuAction()).center());
        QTest::keyClick(holder, Qt::Key_Right);
    }
    input::settle();
    ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
}

}  // namespace

void ProgramFixture::clickMenuItem(const char* menuName, const char* itemName) {
    auto* menu = mMain->findChild<QMenu*>(menuName);
    ASSERT_TRUE(menu) << menuName;
    openMenu(*mMain, menu);
    QAction* item = mMain->action(itemName);
    // The item must belong to the menu that was just opened, otherwise the click position would be
    // meaningless.
    ASSERT_TRUE(item && menu->actions().contains(item)) << itemName;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    input::settle();
}

// Adds 1 to the clear area of the first space and posts it, which must mark the study as changed.
void ProgramFixture::editFirstSpace() {
    Table& spaces = mMain->data().DravinT;
    spaces.first();
    spaces.edit();
    spaces.field("AreaClear").setFloat(spaces.field("AreaClear").asFloat() + 1);
    spaces.post();
    ASSERT_TRUE(mMain->data().DataChanged);
}

QString ProgramFixture::statusText() const {
    auto* bar = mMain->findChild<QStatusBar*>("StatusBar");
    // Returns an empty string when the window has no status bar named `StatusBar`.
    return bar ? bar->currentMessage() : QString();
}

}  // namespace dravin::test
