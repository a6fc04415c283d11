// dravin-screenshot: pictures of the main window on a study, one PNG per tab, and of its
// dialogs, drawn without a display. For the README, the manual and the help pages.

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "compute/computation.h"
#include "entry/loadtimesettings.h"
#include "entry/run.h"
#include "reports/layouts/layoutfactory.h"
#include "reports/layouts/tdravinreport00.h"
#include "reports/preview/reportpreview.h"
#include "reports/printsettings.h"
#include "study/tdravindatat.h"
#include "ui/dialogs/printsetup.h"
#include "ui/dialogs/tdravinembada.h"
#include "ui/dialogs/tdravineqfloors.h"
#include "ui/dialogs/tdravinlinespace.h"
#include "ui/dialogs/tdravinmemo.h"
#include "ui/dialogs/tdravinnames1.h"
#include "ui/dialogs/tdravinowners.h"
#include "ui/dialogs/tdravinparam1.h"
#include "ui/dialogs/tdravinparam2.h"
#include "ui/qtprompter.h"
#include "ui/tdravinmain.h"
#include "ui/tinfoform.h"

int main(int argc, char** argv) {
    // Exactly four arguments are needed; wrong usage returns 2, a failure 1.
    if (argc != 5) {
        std::fprintf(stderr, "usage: dravin-screenshot DATA-DIR STUDIES-DIR STUDY OUTPUT-PREFIX\n");
        return 2;
    }
    // Unless the caller chose a platform, the offscreen one lets windows be drawn without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    dravin::applyLoadTimeSettings();
    try {
        dravin::RunArguments args;
        args.embedded = true;
        args.programDir = argv[2];  // nothing of the run goes to the user's own folders
        args.dataDir = argv[1];
        args.studiesDir = argv[2];
        args.studyName = argv[3];
        args.printFontName = "Courier New";
        dravin::TDravinMain main;
        dravin::Run(args).setUp(main);
        main.show();  // at its designed size
        dravin::TInfoForm wait;
        main.data().DravinT.first();
        dravin::ComputeAll(main.data(), wait);
        // The tabs are numbered from 1 in the file names, e.g. "out-tab1.png". processEvents lets
        // the newly current tab lay out and paint before the grab.
        for (int tab = 0; tab < main.PageControl1->count(); ++tab) {
            main.PageControl1->setCurrentIndex(tab);
            app.processEvents();
            const QString file = QString("%1-tab%2.png").arg(argv[4]).arg(tab + 1);
            if (!main.grab().save(file)) {
                std::fprintf(stderr, "dravin-screenshot: cannot write %s\n", qPrintable(file));
                return 1;
            }
            // Each written file name goes to stdout, one per line.
            std::printf("%s\n", qPrintable(file));
        }
        // The dialogs that show a study's own values.
        const auto save = [&](QWidget& w, const char* name) {
            w.show();
            app.processEvents();
            const QString file = QString("%1-%2.png").arg(argv[4], name);
            w.grab().save(file);
            std::printf("%s\n", qPrintable(file));
            w.hide();
        };
        dravin::TDravinParam1 floors(&main, main.data());
        // true picks the study's own table. It is pictured locked, then unlocked, and ShowLocked
        // puts it back before the next dialog.
        floors.SelectTable(true);
        save(floors, "param-locked");
        floors.ShowUnlocked();
        save(floors, "param-unlocked");
        floors.ShowLocked();
        dravin::TDravinParam2 kinds(&main, main.data());
        kinds.SelectTable(true);
        kinds.ShowUnlocked();
        save(kinds, "kinds-unlocked");
        dravin::TDravinOwners owners(main.data(), main.prompter(), &main);
        save(owners, "owners");
        // The preview as it opens: the short (+) table on A4.
        const auto layout = dravin::createReportLayout(
            main.data(), 1, dravin::reportOptions(dravin::PrintSettings::instance(), false, 8.0f));
        dravin::ReportPreview preview(*layout, main.prompter(), &main);
        save(preview, "preview");
        // The wait form from the computation is reused with a caption, so it has text to show.
        wait.ShowInfo(0, 0, "Υπολογισμοί");
        save(wait, "wait");
        {
            // The block ends the dialog's life before the next one is built.
            dravin::TDravinEmbada plot(main.data(), main.prompter(), &main);
            save(plot, "plot");
        }
        dravin::TDravinLineSpace spacing(&main, main.prompter());
        spacing.LoadSpacing(true, 8.3f);
        save(spacing, "linespace");
        {
            // Each edits the study's general data and posts it when released.
            dravin::TDravinNames1 names(main.data(), main.prompter(), &main);
            save(names, "names");
        }
        {
            dravin::TDravinMemo memo(main.data(), main.prompter(), &main);
            save(memo, "memo");
        }
        dravin::TDravinEqFloors repeat(main.session(), main.prompter(), &main);
        save(repeat, "eqfloors");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dravin-screenshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
