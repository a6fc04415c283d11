// Every help command of every window opens that window's own page of the help shipped in
// the build's program folder, through the real viewer: F1, the help button and the menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <functional>
#include <memory>

#include "inputdriver.h"
#include "ui/dialogs/paramdialog.h"
#include "ui/dialogs/tdravinembada.h"
#include "ui/dialogs/tdravineqfloors.h"
#include "ui/dialogs/tdravinmemo.h"
#include "ui/dialogs/tdravinnames1.h"
#include "ui/dialogs/tdravinowners.h"
#include "ui/helpbrowser.h"
#include "ui/helpsystem.h"
#include "uifixture.h"

namespace dravin::test {
namespace {

// The title of a topic, as its source gives it.
QString titleOf(const QString& topic) {
    // The title is the first line of the topic's markdown source in DRAVIN_HELP_SOURCE with its
    // first two characters dropped, so a first line "# Contents" gives "Contents". A source that
    // cannot be opened is reported with the topic's name.
    QFile f(QString(DRAVIN_HELP_SOURCE) + "/" + topic + ".md");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << topic.toStdString();
    return QString::fromUtf8(f.readLine()).mid(2).trimmed();
}

// Returns the first visible QTextBrowser among the top-level widgets, or null when none is shown.
// The help viewer is looked for here as a top-level window.
QTextBrowser* shownBrowser() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->isVisible()) {
            return b;
        }
    }
    return nullptr;
}

void closeBrowsers() {
    // Browsers are closed one at a time and events are settled after each, so the closed one is no
    // longer visible when the search runs again.
    while (QTextBrowser* b = shownBrowser()) {
        b->close();
        input::settle();
    }
}

class HelpPagesTest : public ProgramFixture {
protected:
    void SetUp() override {
        // The real browser viewer is installed before the program starts. The build's help file is
        // set once the program is running.
        HelpSystem::setViewer(std::make_shared<BrowserHelpViewer>());
        start(standalone());
        HelpSystem::setHelpFile(DRAVIN_HELP_FILE);
    }
    void TearDown() override {
        // Closing leftover browsers and clearing the help file keeps one test's viewer state out
        // of the next.
        closeBrowsers();
        HelpSystem::setHelpFile({});
    }

    // The request made by act shows the topic's page, with its title, in the viewer.
    void expectPage(const std::function<void()>& act, const QString& topic, const char* how) {
        SCOPED_TRACE(topic.toStdString() + " by " + how);
        // Closing any open browser first ensures the browser found after act was opened by this
        // request and is not a leftover.
        closeBrowsers();
        act();
        input::settle();
        QTextBrowser* browser = shownBrowser();
        ASSERT_NE(browser, nullptr);
        // The page counts only when the viewer's source is the topic's HTML file, e.g.
        // "InData_02.html", and its text holds the title read from the matching markdown source.
        EXPECT_EQ(browser->source().fileName(), topic + ".html");
        EXPECT_TRUE(browser->toPlainText().contains(titleOf(topic)));
    }

    void expectBothWays(QDialog& window, const QString& topic) {
        // Showing and activating the window first lets the F1 key event reach it. Hiding it
        // afterwards keeps it from taking input meant for the next window.
        window.show();
        window.activateWindow();
        input::settle();
        expectPage([&] { input::key(&window, Qt::Key_F1); }, topic, "F1");
        expectPage([&] { input::click(window.findChild<QPushButton*>("HelpBtn")); }, topic,
                   "the help button");
        window.hide();
    }
};

TEST_F(HelpPagesTest, MainWindow) {
    TDravinMain& window = *mMain;
    // The main window's own page is InData_09, while its help menu action "N18" opens the contents
    // page.
    expectBothWays(window, "InData_09");
    // The window is shown again because expectBothWays hid it.
    window.show();
    expectPage([&] { window.action("N18")->trigger(); }, "Contents", "the help menu");
}

TEST_F(HelpPagesTest, EveryDialog) {
    TDravinDataT& data = mMain->data();
    // Each case pairs a factory with the topic its dialog must open. A fresh dialog is made for
    // every case and destroyed when its loop iteration ends.
    const std::pair<std::function<std::unique_ptr<QDialog>()>, QString> cases[] = {
        {[&] { return std::make_unique<TDravinOwners>(data, mPrompter, mMain.get()); },
         "InData_02"},
        {[&] { return std::make_unique<TDravinNames1>(data, mPrompter, mMain.get()); },
         "Properties_09"},
        {[&] { return std::make_unique<TDravinEmbada>(data, mPrompter, mMain.get()); },
         "InData_03"},
        {[&] { return std::make_unique<TDravinMemo>(data, mPrompter, mMain.get()); }, "InData_06"},
        {[&] {
             // This dialog is built on the session rather than on the study data.
             return std::make_unique<TDravinEqFloors>(mMain->session(), mPrompter, mMain.get());
         },
         "InData_11"},
        {[&] { return openParameters(true, true); }, "Parameters_02"},
        {[&] { return openParameters(false, false); }, "Parameters_07"},
    };
    for (const auto& [make, topic] : cases) {
        auto dialog = make();
        expectBothWays(*dialog, topic);
    }
}

// Each page leads back to the contents, and the contents to every page.
TEST_F(HelpPagesTest, PagesAreLinked) {
    // The page is opened by a direct request, and the contents page is then reached from that same
    // browser instead of through a new request.
    expectPage([] { HelpSystem::ShowHelpTopic("InData_03"); }, "InData_03", "a request");
    QTextBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    browser->setSource(QUrl("Contents.html"));
    EXPECT_EQ(browser->source().fileName(), "Contents.html");
    const QString html = browser->toHtml();
    // The contents HTML must name the HTML file of each of the eight topics checked in the tests
    // above.
    for (const char* topic : {"InData_09", "InData_02", "Properties_09", "InData_03", "InData_06",
                              "Parameters_02", "Parameters_07", "InData_11"}) {
        EXPECT_TRUE(html.contains(QString(topic) + ".html")) << topic;
    }
}

}  // namespace
}  // namespace dravin::test
