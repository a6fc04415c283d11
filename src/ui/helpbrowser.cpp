/*
 * Shows a help topic in a QTextBrowser window owned by the active modal widget, or else by the
 * active window. A missing help file or topic page is reported in a message box; otherwise that
 * owner's browser is found or made, pointed at the page and brought to the front.
 */
#include "ui/helpbrowser.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>

namespace dravin {
namespace {

constexpr const char* kBrowserName = "HelpBrowser";

// The search covers only the owner's direct children, by object name, so each owner reuses one
// window; with a null owner a new top-level browser is made on every call.
QTextBrowser* browserFor(QWidget* owner) {
    if (owner) {
        if (auto* open =
                owner->findChild<QTextBrowser*>(kBrowserName, Qt::FindDirectChildrenOnly)) {
            return open;
        }
    }
    auto* browser = new QTextBrowser(owner);
    browser->setObjectName(kBrowserName);
    browser->setWindowFlag(Qt::Window);
    // Closing the window deletes it, so the owner's next request builds a fresh one.
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setOpenExternalLinks(true);
    // Wide enough for the pictures of the main window at its designed size.
    browser->resize(820, 640);
    // The title is set after each page loads, from that page's own document title.
    QObject::connect(browser, &QTextBrowser::sourceChanged, browser, [browser] {
        browser->setWindowTitle("Βοήθεια - " + browser->documentTitle());
    });
    return browser;
}

}  // namespace

void BrowserHelpViewer::showTopic(const std::string& helpFile, const std::string& topic) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) {
        owner = QApplication::activeWindow();
    }
    const QString file = QString::fromStdString(helpFile);
    // An empty name is caught here, so no topic path is built from it.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        QMessageBox::information(owner, "Βοήθεια", "Το αρχείο βοήθειας TELVO704.HLP δεν βρέθηκε.");
        return;
    }
    const QString page = QString::fromStdString(helpTopicPage(helpFile, topic));
    if (!QFileInfo(page).isFile()) {
        QMessageBox::information(
            owner, "Βοήθεια",
            "Το θέμα βοήθειας " + QString::fromStdString(topic) + " δεν βρέθηκε.");
        return;
    }
    QTextBrowser* browser = browserFor(owner);
    browser->setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
    browser->show();
    browser->raise();
    browser->activateWindow();
}

}  // namespace dravin
