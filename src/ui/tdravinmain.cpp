/*
 * Builds the main window of a study: a menu bar, a button bar with the record navigator, and one
 * tab per space grid, all of them views over the one space table. Menu items and buttons mostly
 * run as named commands through runCommand, so the cursor link and history stages take part before
 * each handler. Outputs recompute if due, then disable the tables' controls between BeginReport
 * and EndReport and return the cursor afterwards. Study files are chosen through a replaceable
 * FileChooser. The recent studies, column shares and window placement are kept in the settings
 * file named by IniFileName.
 */
#include "ui/tdravinmain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "base/system/pathtext.h"
#include "compute/entryrules.h"
#include "import/berokimport.h"
#include "reports/engine/reportrenderer.h"
#include "reports/layouts/layoutfactory.h"
#include "reports/layouts/tdravinreport00.h"
#include "reports/layouts/tdravinreport06.h"
#include "reports/preview/reportpreview.h"
#include "reports/preview/reportprinting.h"
#include "reports/preview/savefile.h"
#include "reports/printsettings.h"
#include "reports/workbook/tableworkbook.h"
#include "session/studysession.h"
#include "settings/desktopsettings.h"
#include "settings/studychoice.h"
#include "study/spacegrids.h"
#include "study/studyfiles.h"
#include "study/tdravindatat.h"
#include "ui/dialogs/pdfexportdialog.h"
#include "ui/dialogs/printsetup.h"
#include "ui/dialogs/tdravinembada.h"
#include "ui/dialogs/tdravineqfloors.h"
#include "ui/dialogs/tdravinmemo.h"
#include "ui/dialogs/tdravinnames1.h"
#include "ui/dialogs/tdravinowners.h"
#include "ui/dialogs/tdravinparam1.h"
#include "ui/dialogs/tdravinparam2.h"
#include "ui/filechooser.h"
#include "ui/helpsystem.h"
#include "ui/history/undohistory.h"
#include "ui/manualopener.h"
#include "ui/modelview/cursorlink.h"
#include "ui/modelview/entrygrid.h"
#include "ui/modelview/gridlook.h"
#include "ui/modelview/gridwidths.h"
#include "ui/modelview/lookupdelegate.h"
#include "ui/modelview/resizewatch.h"
#include "ui/modelview/tablemodel.h"
#include "ui/qtfiletrash.h"
#include "ui/qtprompter.h"
#include "ui/recordnavigator.h"
#include "ui/tdravinabout.h"
#include "ui/tinfoform.h"

namespace dravin {
namespace {

// The items of the print and preview menus: number, caption and the table layout (the
// owners' summary apart); no number for a separator, named by the caption.
constexpr int kOwnersSummary = -1;
// number also becomes the action name after MP (print) or ME (preview), and tableCommand matches
// on it. If two entries shared a number, showLayout would run once for each match.
struct PrintItem {
    const char* number;
    const char* caption;
    int code;
};
// This order is the menu order and also the order of tableItems. PdfExportDialog's index is taken
// against it, so reordering entries changes which layout a kept mPdfLayout picks.
const PrintItem kPrintItems[] = {
    {"01", "Σύντομη εκτύπωση Α4 οριζόντιο (A4 landscape)", 0},
    {"02", "Σύντομη (+) εκτύπωση Α4 οριζόντιο (A4 landscape)", 1},
    {"03", "Σύντομη εκτύπωση Α3 κατακόρυφο  (A3 portrait)", 2},
    {"04", "Σύντομη (+) εκτύπωση Α3 κατακόρυφο  (A3 portrait)", 3},
    {nullptr, "N26", 0},
    {"11", "Ανεπτυγμένη εκτύπωση A3 οριζόντιο (A3 landscape)", 4},
    {"12", "Ανεπτυγμένη (+) εκτύπωση A3 οριζόντιο (A3 landscape)", 5},
    {"13", "Ανεπτυγμένη εκτύπωση A2 κατακόρυφο (A2 portrait)", 6},
    {"14", "Ανεπτυγμένη (+) εκτύπωση A2 κατακόρυφο (A2 portrait)", 7},
    {nullptr, "N29", 0},
    {"20", "Πλήρης  εκτύπωση A4 οριζόντιο (A4 landscape)", 12},
    {"30", "Πλήρης (+) εκτύπωση A4 οριζόντιο (A4 landscape)", 13},
    {"21", "Πλήρης  εκτύπωση A3 οριζόντιο (A3 landscape)", 8},
    {"22", "Πλήρης (+) εκτύπωση A3 οριζόντιο (A3 landscape)", 9},
    {"23", "Πλήρης εκτύπωση A2 κατακόρυφο (A2 portrait)", 10},
    {"24", "Πλήρης (+) εκτύπωση A2 κατακόρυφο (A2 portrait)", 11},
    {nullptr, "N36", 0},
    {"40", "Κατάσταση ιδιοκτητών A4 κατακόρυφο (A4 portrait)", kOwnersSummary},
    {nullptr, "N27", 0},
};

// The print items that make a table, in menu order.
std::vector<const PrintItem*> tableItems() {
    std::vector<const PrintItem*> items;
    for (const PrintItem& p : kPrintItems) {
        // Separators are skipped, so the 19 entries give 15 items: index 8 is "20", index 9 is
        // "30" and index 10 is "21".
        if (p.number) {
            items.push_back(&p);
        }
    }
    return items;
}

// Opens at a size that shows the owners' names whole, within the screen.
QSize defaultWindowSize() {
    // Shrunk to the screen's available area less 20 px across and 40 down. For example, a 1024×740
    // area gives 1004×680.
    QSize size(1100, 680);
    // Without a primary screen, the size is not bounded.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size() - QSize(20, 40));
    }
    return size;
}

// Both conversions go through UTF-8 text, the form that pathFromUtf8 and utf8Of work with.
std::filesystem::path toPath(const QString& file) {
    return pathFromUtf8(file.toStdString());
}

QString toQt(const std::filesystem::path& file) {
    return QString::fromStdString(utf8Of(file));
}

QString workbookWritten(const QString& file) {
    return QStringLiteral("Το βιβλίο Excel γράφτηκε στο αρχείο %1.").arg(file);
}

}  // namespace

// mCommands and mSession take the prompter by reference, so mPrompter has to be declared before
// them. mLink needs the space table and mCommands.
TDravinMain::TDravinMain(QWidget* owner)
    : TFormTopCloseHelpLove(owner),
      PageControl1(new QTabWidget(Panel1)),
      BitBtn7(new QToolButton(Panel2)),
      BitBtn8(new QToolButton(Panel2)),
      mPrompter(std::make_unique<RoutingPrompter>(this)),
      mCommands(*mPrompter),
      mSession(std::make_unique<StudySession>(*mPrompter)),
      mWait(new TInfoForm(this)),
      mFiles(std::make_shared<DialogFileChooser>()),
      mMenuBar(new QMenuBar(this)),
      mStatus(new QStatusBar(Panel1)),
      mLink(new CursorLink(data().DravinT, mCommands, this)),
      mWidths(new GridWidths(this)) {
    setObjectName("TDravinMain");
    // Both stages are added before any grid, menu item or button exists, so every command built
    // below goes through them.
    mCommands.addStage(*mLink);
    mHistory = std::make_unique<UndoHistory>(mSession->history(), data(), this);
    mCommands.addStage(mHistoryStage);
    // Undo and redo from the history's own actions also run as named commands, so the stages have
    // their turn before the history changes the tables.
    mHistory->setRunner([this](bool redo) {
        runCommand(redo ? "EditRedo" : "EditUndo",
                   [this, redo] { redo ? mHistory->redo() : mHistory->undo(); });
    });
    // The data module reports progress of its long operations to the wait window, which
    // placeWaitWindow positions before a computation.
    data().setProgress(mWait);
    // A process-wide setting: each report of this run starts at 8 points until the font menu
    // changes it.
    PrintSettings::instance().fontPointSize = 8;
    resize(defaultWindowSize());
    buildTopBar();
    buildGrids();
    // Below the grids, where the window says what an output wrote and where.
    mStatus->setObjectName("StatusBar");
    mStatus->setSizeGripEnabled(false);
    // buildGrids created Panel1's layout, so the status bar can only be appended after it, below
    // the tabs.
    Panel1->layout()->addWidget(mStatus);
    // addGrid needs the models' columns, so this has to come after buildGrids has filled mGrids
    // and mModels.
    for (size_t g = 0; g < mGrids.size(); ++g) {
        // The last column of the fifth grid is one pixel narrower than the rule.
        mWidths->addGrid(mGrids[g], mModels[g]->columns(), g == 4);
    }
    // Comes after the grids and the history: the edit menu takes the history's actions. The recent
    // menu is filled from mRecent, which stays empty until readDesktopSettings.
    buildMenu();
    mHistory->watchEditorsOf({mGrids.begin(), mGrids.end()});
    CloseBtn->setText("Εξοδος");
    HelpBtn->setText("Βοήθεια");
    LoveBtn->hide();  // lies under the help button in the design: never reachable
    // The run's own window: a full title bar, sizeable, with minimise and maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

TDravinMain::~TDravinMain() {
    // The grids let go of the tables before the data module closes them.
    for (auto*& g : mGrids) {
        // A slot that is still null is skipped.
        if (g) {
            g->setModel(nullptr);
        }
    }
}

void TDravinMain::setFileChooser(std::shared_ptr<FileChooser> chooser) {
    // A null chooser brings back the dialog chooser, so mFiles is never null.
    mFiles = chooser ? std::move(chooser) : std::make_shared<DialogFileChooser>();
}

QAction* TDravinMain::action(const QString& name) const {
    return findChild<QAction*>(name);
}

// The number is the one in the grid's object name as set from spaceGrids, not the tab index.
QTableView* TDravinMain::grid(int number) const {
    return findChild<QTableView*>(QString("DBGrid%1").arg(number));
}

// ------------------------------------------------------------------ construction

void TDravinMain::buildTopBar() {
    // No delete question is set on this navigator, so its delete button removes a record without
    // asking.
    auto* navigator = new RecordNavigator(mCommands, Panel2);
    navigator->setGeometry(10, 14, 189, 25);
    navigator->setTable(&data().DravinT);
    BitBtn7->setObjectName("BitBtn7");
    BitBtn7->setText("Υπολ/σμοί");
    BitBtn7->setToolTip("υπολογισμοί χιλιοστών");
    BitBtn7->setGeometry(244, 5, 101, 43);
    connect(BitBtn7, &QToolButton::clicked, this, &TDravinMain::BitBtn7Click);
    BitBtn8->setObjectName("BitBtn8");
    BitBtn8->setText("⇊");
    BitBtn8->setToolTip("επανάληψη ορόφου");
    BitBtn8->setGeometry(358, 5, 51, 43);
    connect(BitBtn8, &QToolButton::clicked, this, &TDravinMain::BitBtn8Click);
}

void TDravinMain::buildGrids() {
    PageControl1->setObjectName("PageControl1");
    // Panel1's layout holds the tabs with stretch 1, and the constructor later appends the status
    // bar.
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1, 1);
    this->layout()->setMenuBar(mMenuBar);  // above the button bar, as a window's menu
    Table& spaces = data().DravinT;
    mLink->setRecordStarter(insertSpaceOnCurrentFloor);
    size_t i = 0;
    // One tab per entry of spaceGrids, each with its own model over the same table. i indexes
    // mGrids and mModels directly, so they need a slot for every entry.
    for (const SpaceGrid& tab : spaceGrids()) {
        auto* view = new EntryGrid;
        view->setObjectName(tab.grid);
        std::vector<ColumnSpec> columns;
        for (const GridColumn& c : tab.columns) {
            columns.push_back(ColumnSpec::of(c));
        }
        // The models are children of mGridModels, not of their views.
        auto* model = new TableModel(spaces, std::move(columns), mCommands, &mGridModels);
        view->setModel(model);
        // Single cells are selected, not whole rows.
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        applyGridLook(view);
        view->verticalHeader()->setVisible(false);
        // Typing in a cell opens its editor, as do a double-click, the platform's edit key and a
        // click on the cell already selected.
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::SelectedClicked);
        // A delegate serves one view: its editors' signals reach every view it serves.
        auto* floors = new LookupDelegate(data().FloorT, "IDFloor", "Name1", 14, view);
        auto* kinds = new LookupDelegate(data().XorosT, "IDXoros", "Name", 19, view);
        auto* owners = new LookupDelegate(data().OwnersT, "ID", "Name", 8, view);
        for (int c = 0; c < model->columnCount(); ++c) {
            // Columns are matched by field name. A grid without one of these three fields leaves
            // that delegate unused.
            const std::string field = model->column(c).field;
            if (field == "Name1Floor") {
                view->setItemDelegateForColumn(c, floors);
            } else if (field == "NameXoros") {
                view->setItemDelegateForColumn(c, kinds);
            } else if (field == "NameOwner") {
                view->setItemDelegateForColumn(c, owners);
            }
        }
        mLink->addGrid(view, model);
        if (i == 0) {
            // All grids share one size; the first one's client width sets every column.
            watchWidth(view->viewport(), [this](int w) { applyColumnWidths(w); });
        }
        PageControl1->addTab(view, tab.caption);
        mGrids[i] = view;
        mModels[i] = model;
        ++i;
    }
    PageControl1->setCurrentIndex(0);
}

// With a handler, the action runs it as a command named after the action. The name is copied into
// a QByteArray because callers may pass a temporary, as buildMenu does with the MP/ME names.
// Without a handler, the caller connects triggered itself.
QAction* TDravinMain::addItem(QMenu* menu, const char* name, const QString& caption,
                              std::function<void()> handler) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (handler) {
        connect(a, &QAction::triggered, this,
                [this, id = QByteArray(name), handler] { runCommand(id.constData(), handler); });
    }
    return a;
}

void TDravinMain::buildMenu() {
    auto sub = [this](const char* name, const QString& caption) {
        QMenu* m = mMenuBar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    QMenu* files = sub("N1", "Αρχεία");
    // Open and New share OpenFileClick, which tells them apart by the sender and runs its own
    // command, so addItem gets no handler for either.
    QAction* open = addItem(files, "OpenFile", "Ανοιγμα");
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this, open] { OpenFileClick(open); });
    QAction* create = addItem(files, "NewFile", "Δημιουργία");
    create->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(create, &QAction::triggered, this, [this, create] { OpenFileClick(create); });
    addItem(files, "SaveAsFile", "Αποθήκευση Ως", [this] {
        SaveAsFileClick();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addItem(files, "ExportXlsx", "Εξαγωγή σε Excel (XLSX)", [this] { ExportXlsxClick(); });
    addItem(files, "ExportPdf", "Εξαγωγή σε PDF", [this] { ExportPdfClick(); });
    // The submenu is filled now and again whenever the list or mFileCommands changes.
    mRecentMenu = files->addMenu("Πρόσφατες μελέτες");
    mRecentMenu->setObjectName("RecentStudies");
    mRecentMenu->menuAction()->setObjectName("RecentStudies");
    fillRecentMenu();
    files->addSeparator()->setObjectName("N24");
    addItem(files, "DeleteFiles", "Διαγραφή Αρχείων", [this] { DeleteFilesClick(); });
    files->addSeparator()->setObjectName("N30");
    addItem(files, "ExitofProgram", "Εξοδος", [this] { ExitofProgramClick(); });

    QMenu* edit = sub("EditMenu", "Επεξεργασία");
    edit->addAction(mHistory->undoAction());
    edit->addAction(mHistory->redoAction());

    QMenu* import = sub("N8", "Εισαγωγή");
    addItem(import, "DataFromBerok97", "Εισαγωγή δεδομένων από winΒΕΡΟΚ",
            [this] { DataFromBerok97Click(); });

    QMenu* settings = sub("N2", "Ρυθμίσεις ");
    addItem(settings, "N6", "Παράμετροι ανά όροφο",
            [this] { showParameters<TDravinParam1>(false); });
    addItem(settings, "N7", "Παράμετροι με είδος χώρου",
            [this] { showParameters<TDravinParam2>(false); });

    QMenu* building = sub("N3", "Οικοδομή");
    addItem(building, "N17", "Λίστα Ιδιοκτητών", [this] { showDialog<TDravinOwners>(); });
    building->addSeparator()->setObjectName("N16");
    addItem(building, "N9", "Ονομασίες", [this] { showDialog<TDravinNames1>(); });
    addItem(building, "N10", "Εμβαδόν Οικοπέδου", [this] { showDialog<TDravinEmbada>(); });
    addItem(building, "N11", "Χιλιοστά Μελλοντικών", [this] { showDialog<TDravinEmbada>(); });
    addItem(building, "N21", "Σημειώσεις", [this] { showDialog<TDravinMemo>(); });
    building->addSeparator()->setObjectName("N15");
    addItem(building, "N12", "Παράμετροι ανά όροφο",
            [this] { showParameters<TDravinParam1>(true); });
    addItem(building, "N13", "Παράμετροι με είδος χώρου",
            [this] { showParameters<TDravinParam2>(true); });
    addItem(building, "N14", "Αρχικοποίηση παραμέτρων", [this] { N14Click(); });

    QMenu* compute = sub("N32", "Υπολογισμοί");
    addItem(compute, "N33", "Υπολογισμοί Χιλιοστών-Ποσοστών ", [this] { BitBtn7Click(); });
    // Checked means automatic computation is off. N34Click reads the state after the toggle, so
    // triggered is connected without a command.
    QAction* n34 = addItem(compute, "N34", "Απενεργοποίηση Αυτόματου Υπολογισμού");
    n34->setCheckable(true);
    connect(n34, &QAction::triggered, this, [this] { N34Click(); });

    // One loop builds both menus. Item names start with MP for printing and ME for preview, and
    // only the print menu names its separators after the table's captions.
    for (const bool preview : {false, true}) {
        QMenu* m = preview ? sub("N22", "Προεπισκόπηση ") : sub("N4", "Εκτυπώσεις");
        int separators = 0;
        for (const PrintItem& p : kPrintItems) {
            if (!p.number) {
                // The preview submenu's separators carry no names of their own.
                m->addSeparator()->setObjectName(preview ? QString("Nsep%1").arg(++separators)
                                                         : QString(p.caption));
                continue;
            }
            // "01" gives MP01 in the print menu and ME01 in preview. tableCommand reads printing
            // or preview back from these prefixes.
            const QString name = QString(preview ? "ME" : "MP") + p.number;
            QAction* item = addItem(m, name.toLatin1().constData(), p.caption);
            if (name == "MP01") {
                item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));  // the usual table
            }
            const QString number = p.number;
            // The handler is chosen by string comparison, which works because every number has two
            // digits. Below "10" goes to Print01 (01–04), below "20" to Print02 (11–14), "40" to
            // Print05, "20" and "30" keep Print04, and the rest (21–24) go to Print03.
            void (TDravinMain::*handler)(QAction*) = &TDravinMain::Print04Click;
            if (number < "10") {
                handler = &TDravinMain::Print01Click;
            } else if (number < "20") {
                handler = &TDravinMain::Print02Click;
            } else if (number == "40") {
                handler = &TDravinMain::Print05Click;
            } else if (number != "20" && number != "30") {
                handler = &TDravinMain::Print03Click;
            }
            // std::invoke, as in the navigator: GCC 12's vptr check misreads (this->*handler).
            connect(item, &QAction::triggered, this,
                    [this, item, handler] { std::invoke(handler, this, item); });
        }
        // The font, printer and line-spacing items share their handlers between the two menus;
        // only their object names differ.
        addItem(m, preview ? "Ne25" : "N25", "Γραμματοσειρά εκτύπωσης",
                [this] { choosePrintFont(this, PrintSettings::instance()); });
        addItem(m, preview ? "Ne31" : "N31", "Εκτυπωτής", [this] { N31Click(); });
        addItem(m, preview ? "N28" : "N23", "Απόσταση γραμμών σε χιλιοστά",
                [this] { chooseLineSpacing(this, prompter(), UseLineSpacing, LineSpacing); });
    }

    QMenu* help = sub("N5", "Βοήθεια");
    addItem(help, "N18", "Βοήθεια", [this] { N18Click(); });
    help->addSeparator()->setObjectName("N19");
    QMenu* book = help->addMenu("Βιβλίο προγράμματος");
    book->setObjectName("Book");
    book->menuAction()->setObjectName("Book");
    addItem(book, "bookdoc", "DOC (Word)", [this] { bookdocClick(); });
    addItem(book, "bookPDF", "PDF (Acrobat)", [this] { bookPDFClick(); });
    help->addSeparator()->setObjectName("N35");
    addItem(help, "N20", "Για το πρόγραμμα", [this] { N20Click(); });
}

// ------------------------------------------------------------------ behaviour

bool TDravinMain::runCommand(const char* name, const std::function<void()>& command) {
    // Returns the runner's result. closeEvent keeps the window open when it is false.
    return mCommands.run({name, CommandKind::Command}, command);
}

void TDravinMain::applyColumnWidths(int w) {
    // One call sets the columns of every grid from one width.
    mWidths->apply(w);
}

void TDravinMain::FormResize() {
    // The grids are laid out after the window: their own resize sets the widths again.
    applyColumnWidths(mGrids[0]->viewport()->width());
}

void TDravinMain::FormShow() {
    // What the run's set-up wrote while opening the study is no step of its history.
    mHistory->closeStep();
    updateCaption();
    CloseBtn->setText("Εξοδος");
    // Brings the widths in line with the size the window is shown at.
    FormResize();
    // The study the run opened (the one last used, or one opened from the file manager) is
    // a recent one too.
    if (mFileCommands && !StudyName.isEmpty() && !StudiesDir.isEmpty()) {
        setRecentStudies(withRecentStudy(
            mRecent, studyMarkerPath(toPath(StudiesDir), StudyName.toStdString())));
    }
}

void TDravinMain::closeEvent(QCloseEvent* event) {
    // A pending edit is posted as leaving the grid would; if it cannot be, the window
    // stays open for the user to correct it.
    if (!runCommand("Close", [] {})) {
        event->ignore();
        return;
    }
    // Only a visible window writes its settings, so one closed before it was shown leaves the kept
    // placement as it was.
    if (isVisible()) {
        writeDesktopSettings();
    }
    TFormTopCloseHelpLove::closeEvent(event);
}

void TDravinMain::keyPressEvent(QKeyEvent* event) {
    // Escape belongs to the grids' editors; it never ends the run.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TFormTopCloseHelpLove::keyPressEvent(event);
}

void TDravinMain::CloseBtnClick() {
    close();  // through closeEvent, as the menu's Εξοδος
}

void TDravinMain::updateCaption() {
    // The folder and name are joined with a backslash on every platform. For example, folder Data
    // and name A give "[Data\A]".
    setWindowTitle("Πίνακας Χιλιοστών [" + StudiesDir + "\\" + StudyName + "]");
}

void TDravinMain::WriteStudyMarker() {
    writeStudyMarker(pathFromUtf8(StudiesDir.toStdString()), StudyName.toStdString());
}

void TDravinMain::setEmbeddedMenus(bool embedded) {
    // Embedded, the file commands are turned off, and through mFileCommands so is the recent menu.
    // Import is enabled only then.
    for (const char* name : {"OpenFile", "NewFile", "SaveAsFile", "DeleteFiles"}) {
        action(name)->setEnabled(!embedded);
    }
    mFileCommands = !embedded;
    fillRecentMenu();
    action("DataFromBerok97")->setEnabled(embedded);
}

void TDravinMain::HelpBtnClick() {
    HelpSystem::ShowHelpTopic("InData_09");
}

void TDravinMain::N18Click() {
    HelpSystem::ShowHelpTopic("Contents");
}

void TDravinMain::BitBtn7Click() {
    // Computes even when nothing changed, unlike computeIfChanged.
    runCommand("BitBtn7", [this] {
        placeWaitWindow();
        mSession->compute();
    });
}

void TDravinMain::placeWaitWindow() {
    // Just below the toolbar, which lies under the menu bar.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const QPoint toolbar = Panel2->mapToGlobal(QPoint(0, 0));
    mWait->setPlace(QPoint(origin.x() + width() / 3, toolbar.y() + Panel2->height()));
}

void TDravinMain::computeIfChanged() {
    // The wait window is placed only when a computation is due. computeBeforeOutput itself
    // decides, given AutoCompute, whether to compute.
    if (mSession->computationDue(AutoCompute)) {
        placeWaitWindow();
    }
    mSession->computeBeforeOutput(AutoCompute);
}

void TDravinMain::Print01Click(QAction* sender) {
    tableCommand(sender, {"01", "02", "03", "04"});
}

void TDravinMain::Print02Click(QAction* sender) {
    tableCommand(sender, {"11", "12", "13", "14"});
}

void TDravinMain::Print03Click(QAction* sender) {
    tableCommand(sender, {"21", "22", "23", "24"});
}

void TDravinMain::Print04Click(QAction* sender) {
    tableCommand(sender, {"20", "30"});
}

void TDravinMain::Print05Click(QAction* sender) {
    tableCommand(sender, {"40"});
}

// Each PrintNN handler passes only its own numbers, so a sender from another group does nothing.
void TDravinMain::tableCommand(QAction* sender, std::initializer_list<const char*> numbers) {
    const QString name = sender ? sender->objectName() : QString();
    const bool print = name.startsWith("MP");
    // A null sender, or a name starting with neither MP nor ME, does nothing.
    if (!print && !name.startsWith("ME")) {
        return;
    }
    // For example, "ME13" means preview with number "13". Print02Click accepts it, and item 13
    // gives code 6.
    const QString number = name.mid(2);
    if (std::none_of(numbers.begin(), numbers.end(),
                     [&](const char* n) { return number == QLatin1String(n); })) {
        return;
    }
    for (const PrintItem* item : tableItems()) {
        if (number == QLatin1String(item->number)) {
            showLayout(name.toLatin1(), print, layoutMaker(data(), item->code));
        }
    }
}

TDravinMain::LayoutMaker TDravinMain::layoutMaker(TDravinDataT& data, int code) {
    // The owners' summary is made directly. Every other code goes to createReportLayout.
    if (code == kOwnersSummary) {
        // data is captured by reference, so the maker must not outlive the data module.
        return [&data](const ReportOptions& options) {
            return std::make_unique<TDravinReport06>(data, options);
        };
    }
    return [&data, code](const ReportOptions& options) {
        return createReportLayout(data, code, options);
    };
}

void TDravinMain::withLayout(const LayoutMaker& make,
                             const std::function<void(TDravinReport00&)>& use) {
    // Recomputation comes first, before the tables' controls are disabled.
    computeIfChanged();
    BeginReport();
    // The guard calls EndReport on every way out, including a throw from making or using the
    // layout. The controls are enabled again and the cursor is returned either way.
    struct EndGuard {
        TDravinMain* window;
        ~EndGuard() { window->EndReport(); }
    } guard{this};
    // The layout is made after BeginReport. It is declared after the guard, so it is destroyed
    // before EndReport runs.
    const auto layout = make(reportOptions(PrintSettings::instance(), UseLineSpacing, LineSpacing));
    use(*layout);
}

void TDravinMain::showLayout(const QByteArray& name, bool print, const LayoutMaker& make) {
    runCommand(name.constData(), [&] {
        if (print) {
            requirePrinter(PrintSettings::instance().printerName);  // before anything changes
        }
        withLayout(make, [&](TDravinReport00& layout) {
            if (print) {
                printReport(layout, PrintSettings::instance().printerName);
                return;
            }
            // The preview is modal through exec, so the references its button captures stay valid
            // while it is open.
            ReportPreview preview(layout, prompter(), this);
            // Saving from the preview goes through askOutputFile too, so the folder chosen there
            // is proposed next time.
            preview.setSaving(proposedOutput(), [this](QWidget* parent, const SaveRequest& r) {
                return askOutputFile(parent, r);
            });
            connect(&preview, &ReportPreview::told, this, &TDravinMain::tell);
            preview.addButton("SaveXlsx", QStringLiteral("Excel…"),
                              QStringLiteral("εξαγωγή σε Excel (XLSX)"), [this, &preview] {
                                  // The Excel button runs as an Entry command of its own while the
                                  // preview's command is still running.
                                  mCommands.run({"SaveXlsx", CommandKind::Entry}, [&] {
                                      if (const auto file = exportWorkbook(&preview)) {
                                          preview.tell(workbookWritten(*file));
                                      }
                                  });
                              });
            preview.exec();
        });
    });
}

void TDravinMain::ExportXlsxClick() {
    // A cancelled file dialog writes nothing and leaves the status bar as it was.
    if (const auto file = exportWorkbook(this)) {
        tell(workbookWritten(*file));
    }
}

QString TDravinMain::proposedOutput() const {
    // With no folder chosen yet, the documents folder is used; with no study open, a fixed default
    // name. After any save, that save's folder is proposed.
    const QString folder = mOutputFolder.isEmpty() ? documentsFolder() : mOutputFolder;
    return QDir(folder).filePath(StudyName.isEmpty() ? QStringLiteral("Πίνακας") : StudyName);
}

std::optional<QString> TDravinMain::askOutputFile(QWidget* parent, const SaveRequest& r) {
    // mustExist is false for a save, and the chooser confirms overwriting an existing file.
    FileChooser::Request request{FileChooser::Kind::Save, r.objectName, r.title, r.proposed, false};
    request.filter = r.filter;
    request.defaultSuffix = r.suffix;
    request.confirmOverwrite = true;
    const auto file = mFiles->choose(parent, request);
    // Cancelling or an empty answer gives nullopt and leaves the remembered folder unchanged.
    if (!file || file->isEmpty()) {
        return std::nullopt;
    }
    // The folder is remembered before the suffix is added, so proposedOutput offers it next time.
    mOutputFolder = QFileInfo(*file).absolutePath();
    return withSuffix(*file, r.suffix);
}

std::optional<QString> TDravinMain::exportWorkbook(QWidget* parent) {
    const auto file = askOutputFile(parent, {"SaveDialogXlsx", "Εξαγωγή σε Excel (XLSX)",
                                             proposedOutput() + ".xlsx", kWorkbookFilter, "xlsx"});
    // Recomputation happens only once a file is chosen, so cancelling computes nothing.
    if (file) {
        computeIfChanged();
        writeTableWorkbook(data(), toPath(*file));
    }
    return file;
}

void TDravinMain::ExportPdfClick() {
    // The dialog's index counts only numbered items, the same list used below to find the code.
    const auto items = tableItems();
    QStringList captions;
    for (const PrintItem* item : items) {
        captions << item->caption;
    }
    // The dialog starts at the previous choice.
    PdfExportDialog choice(captions, mPdfLayout, this);
    if (choice.exec() != QDialog::Accepted) {
        return;
    }
    // Kept even if the save dialog is then cancelled.
    mPdfLayout = choice.chosen();
    const auto file = askOutputFile(this, {"SaveDialogPdf", "Εξαγωγή σε PDF",
                                           proposedOutput() + ".pdf", "PDF (*.pdf)", "pdf"});
    if (!file) {
        return;
    }
    // For example, choice 10 takes item "21" and code 8.
    withLayout(layoutMaker(data(), items.at(static_cast<size_t>(mPdfLayout))->code),
               [&](TDravinReport00& layout) {
                   ReportRenderer(layout.generate()).writePdf(*file, layout.title());
               });
    // Reported in the status bar, not in a message box.
    tell(QStringLiteral("Το PDF γράφτηκε στο αρχείο %1.").arg(*file));
}

void TDravinMain::tell(const QString& message) {
    mStatus->showMessage(message);
}

void TDravinMain::BeginReport() {
    // The controls of all three tables stay off while a report walks through them; EndReport turns
    // them back on.
    for (Table* t : {&data().FloorT, &data().XorosT, &data().DravinT}) {
        t->disableControls();
    }
    // The space table's place is saved so the cursor can return there after the report has moved
    // it.
    ReportBookmark = data().DravinT.bookmark();
}

void TDravinMain::EndReport() {
    // If the bookmarked record is gone, the cursor stays where the report left it.
    if (data().DravinT.bookmarkValid(ReportBookmark)) {
        data().DravinT.gotoBookmark(ReportBookmark);
    }
    for (Table* t : {&data().FloorT, &data().XorosT, &data().DravinT}) {
        t->enableControls();
    }
}

void TDravinMain::BitBtn8Click() {
    // Closing the dialog reopens the space table: a pending grid edit is posted first.
    runCommand("BitBtn8", [this] {
        TDravinEqFloors dialog(*mSession, prompter(), this);
        dialog.exec();
    });
}

// The building dialogs edit the study's tables directly; the general-data record is
// posted however the dialog is closed.
template <typename Dialog>
void TDravinMain::showDialog() {
    Dialog dialog(data(), prompter(), this);
    dialog.exec();
}

// The parameter dialogs: the master table of the data directory (false) or the
// study's own (true).
template <typename Dialog>
void TDravinMain::showParameters(bool studyTable) {
    // These dialogs take the window first and choose their table after construction.
    Dialog dialog(this, data());
    dialog.SelectTable(studyTable);
    dialog.exec();
}

void TDravinMain::N31Click() {
    PrintSettings& settings = PrintSettings::instance();
    // Cancelling keeps the current printer name.
    if (const auto printer = choosePrinter(this, settings.printerName, prompter())) {
        settings.printerName = *printer;
    }
}

void TDravinMain::N14Click() {
    mSession->initParameters();
}

void TDravinMain::N34Click() {
    QAction* n34 = action("N34");
    // Checked means off, so AutoCompute is the opposite of the check state.
    AutoCompute = !n34->isChecked();
}

void TDravinMain::N20Click() {
    TDravinAbout about(this);
    about.exec();
}

std::optional<QString> TDravinMain::chooseStudy(bool save, const QString& title, bool mustExist,
                                                const QString& acceptLabel) {
    // Open and save both start in the studies folder. mustExist is set only where an existing
    // marker file is required.
    FileChooser::Request r{save ? FileChooser::Kind::Save : FileChooser::Kind::Open,
                           save ? "SaveDialog1" : "OpenDialog1", title, StudiesDir, mustExist};
    r.acceptLabel = acceptLabel;
    return mFiles->choose(this, r);
}

// The chosen file's study, refused at once where the settings file could not keep it.
StudyLocation TDravinMain::chosenStudy(const QString& file) const {
    const StudyLocation where = studyFromMarkerFile(pathFromUtf8(file.toStdString()));
    requireStudyChoice(where.directory, where.name);
    return where;
}

// The window's fields follow only what succeeded, so caption and tables never disagree.
void TDravinMain::standOn(const StudyLocation& where) {
    StudiesDir = QString::fromStdString(utf8Of(where.directory));
    StudyName = QString::fromStdString(where.name);
    updateCaption();
    // Called only after the session's open or saveAs has returned, so a throw there leaves the
    // folder, name, caption and recent list unchanged.
    setRecentStudies(withRecentStudy(mRecent, studyMarkerPath(where.directory, where.name)));
}

// Makes the chosen file's study current: marker, then the tables.
void TDravinMain::openChosenStudy(const QString& file) {
    const StudyLocation where = chosenStudy(file);
    // If the choice is refused or open throws, standOn is never reached and the window keeps its
    // previous study.
    mSession->open(where.directory, where.name);
    standOn(where);
}

void TDravinMain::OpenFileClick(QAction* sender) {
    // The command name and the dialog title follow the sender. New differs only in letting the
    // chosen file not exist yet.
    runCommand(sender == action("OpenFile") ? "OpenFile" : "NewFile", [this, sender] {
        const bool open = sender == action("OpenFile");
        const auto file = chooseStudy(false, open ? "Ανοιγμα" : "Δημιουργία", open);
        if (file) {
            openChosenStudy(*file);
        }
    });
}

void TDravinMain::SaveAsFileClick() {
    if (data().studyName().empty()) {
        throw IoError(kNoStudyToSaveMessage);  // before the dialog asks for a name
    }
    const auto file = chooseStudy(true, "Αποθήκευση ως", false);
    if (!file) {
        return;
    }
    const StudyLocation where = chosenStudy(*file);
    mSession->saveAs(where.directory, where.name);
    standOn(where);
}

void TDravinMain::DeleteFilesClick() {
    const auto file = chooseStudy(false, "Διαγραφή αρχείων", true, "Διαγραφή");
    if (!file) {
        return;
    }
    // Unlike open and save, this choice is not passed through requireStudyChoice.
    const StudyLocation where = studyFromMarkerFile(pathFromUtf8(file->toStdString()));
    QtFileTrash trash;
    // The recent entry is dropped only when the move succeeded.
    if (mSession->moveToTrash(where.directory, where.name, trash)) {
        setRecentStudies(withoutRecentStudy(mRecent, studyMarkerPath(where.directory, where.name)));
        tell(QStringLiteral("Η μελέτη «%1» μεταφέρθηκε στα απορρίμματα του συστήματος.")
                 .arg(QString::fromStdString(where.name)));
    }
}

// ------------------------------------------------------------------ desktop settings

void TDravinMain::openRecentStudy(const std::filesystem::path& marker) {
    const StudyLocation where = studyFromMarkerFile(marker);
    // A recent entry whose study is gone is dropped and the user told, instead of trying to open
    // it.
    if (!studyExists(where.directory, where.name)) {
        setRecentStudies(withoutRecentStudy(mRecent, marker));
        prompter().inform("Η μελέτη «" + where.name + "» δεν βρίσκεται πια στον κατάλογο " +
                          utf8Of(where.directory) +
                          ", οπότε βγήκε από τον κατάλογο των πρόσφατων μελετών.");
        return;
    }
    // Goes through openChosenStudy, so the same choice check applies as for a study picked in the
    // dialog.
    openChosenStudy(toQt(marker));
}

void TDravinMain::setRecentStudies(std::vector<std::filesystem::path> studies) {
    // An unchanged list skips both the settings write and the menu rebuild.
    if (studies == mRecent) {
        return;
    }
    mRecent = std::move(studies);
    // Without a settings file, the list lives only in memory.
    if (!IniFileName.isEmpty()) {
        writeRecentStudies(toPath(IniFileName), mRecent);
    }
    fillRecentMenu();
}

void TDravinMain::fillRecentMenu() {
    if (!mRecentMenu) {
        return;
    }
    // Rebuilt whole, with items numbered from 1 as RecentStudy1 to RecentStudyN.
    mRecentMenu->clear();
    int number = 0;
    for (const auto& marker : mRecent) {
        const QString name = QFileInfo(toQt(marker)).completeBaseName();
        const QString folder = toQt(marker.parent_path());
        // For example, a marker B/A.x gives "1. A   (B)".
        const QString caption = QStringLiteral("%1. %2   (%3)").arg(++number).arg(name, folder);
        addItem(mRecentMenu, QStringLiteral("RecentStudy%1").arg(number).toLatin1().constData(),
                caption, [this, marker] { openRecentStudy(marker); });
    }
    // Disabled when embedded or when the list is empty.
    mRecentMenu->menuAction()->setEnabled(mFileCommands && !mRecent.empty());
}

void TDravinMain::readDesktopSettings() {
    if (IniFileName.isEmpty()) {
        return;
    }
    const auto ini = toPath(IniFileName);
    mRecent = readRecentStudies(ini);
    fillRecentMenu();
    for (size_t g = 0; g < mGrids.size(); ++g) {
        // Shares are kept under each grid's object name.
        mWidths->setUserShares(g, readColumnShares(ini, mGrids[g]->objectName().toStdString()));
    }
    placeWindow();
}

// The place and size kept, as far as they fit on a screen there now.
void TDravinMain::placeWindow() {
    const auto kept = readWindowPlacement(toPath(IniFileName));
    if (!kept) {
        return;
    }
    QRect place(kept->left, kept->top, kept->width, kept->height);
    // Uses the screen under the kept centre, or the primary one if that point is on no screen now.
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        const QRect room = screen->availableGeometry();
        // For example, a kept 1600×1000 on a 1280×984 area shrinks to 1280×984. A place lying
        // wholly outside the area moves to its top-left.
        place.setSize(place.size().boundedTo(room.size()));
        if (!room.intersects(place)) {
            place.moveTopLeft(room.topLeft());
        }
    }
    resize(place.size());
    move(place.topLeft());
    // Maximised only after the normal geometry is set, so leaving the maximised state returns to
    // that geometry.
    if (kept->maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TDravinMain::writeDesktopSettings() const {
    if (IniFileName.isEmpty()) {
        return;
    }
    const auto ini = toPath(IniFileName);
    const bool maximized = isMaximized();
    // A maximised window saves its normal geometry together with the flag, which is the pair
    // placeWindow restores.
    const QRect normal = maximized ? normalGeometry() : QRect(pos(), size());
    writeWindowPlacement(ini, {normal.left(), normal.top(), normal.width(), normal.height(),
                               maximized});
    for (size_t g = 0; g < mGrids.size(); ++g) {
        writeColumnShares(ini, mGrids[g]->objectName().toStdString(), mWidths->userShares(g));
    }
}

void TDravinMain::DataFromBerok97Click() {
    mSession->importSpaces();
}

void TDravinMain::ExitofProgramClick() {
    close();
}

void TDravinMain::bookdocClick() {
    openManual(manualPath(kManualEditable), prompter());
}

void TDravinMain::bookPDFClick() {
    openManual(manualPath(kManualPdf), prompter());
}

}  // namespace dravin
