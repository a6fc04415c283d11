#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "session/commandrunner.h"
#include "session/studysession.h"
#include "study/studyfiles.h"
#include "ui/history/historystage.h"
#include "ui/tformtopclosehelplove.h"

class QAction;
class QMenu;
class QMenuBar;
class QTabWidget;
class QTableView;
class QToolButton;

namespace dravin {

class TDravinDataT;
class TDravinReport00;
struct ReportOptions;
class TableModel;
class RoutingPrompter;
class TInfoForm;
class FileChooser;
class BerokImport;
class CursorLink;
class UndoHistory;

// The window in which a whole run takes place: five tabbed grids over the study's
// spaces, the navigator, the compute and repeat-floor buttons, and the menu from which
// every other command is reached. Owns the data module for the run.
class TDravinMain : public TFormTopCloseHelpLove {
    Q_OBJECT
public:
    explicit TDravinMain(QWidget* owner = nullptr);
    ~TDravinMain() override;

    // The run's state, filled by the entry point.
    QString DataDir;
    QString IniFileName;
    QString StudiesDir;
    QString StudyName;
    float LineSpacing = 8.0f;
    bool UseLineSpacing = false;
    bool AutoCompute = true;
    // The current space record, kept while a table is printed or previewed.
    std::int64_t ReportBookmark = 0;

    // The open study with its rules and history; the window's commands work on it.
    StudySession& session() noexcept { return *mSession; }
    TDravinDataT& data() noexcept { return mSession->data(); }
    BerokImport& berok() noexcept { return mSession->berok(); }
    UndoHistory& history() noexcept { return *mHistory; }
    // Every message and question of the window and its rules goes through this.
    RoutingPrompter& prompter() noexcept { return *mPrompter; }
    // Every command of the window passes through this; its messages go to the prompter.
    CommandRunner& commands() noexcept { return mCommands; }
    void setFileChooser(std::shared_ptr<FileChooser> chooser);

    // Menu items and controls by their component names.
    QAction* action(const QString& name) const;
    QTableView* grid(int number) const;  // DBGrid1 … DBGrid5
    QTabWidget* PageControl1;
    QToolButton* BitBtn7;
    QToolButton* BitBtn8;

    // The caption "Πίνακας Χιλιοστών [dir\name]".
    void updateCaption();
    void WriteStudyMarker();
    // Sets the menu to the standalone or embedded state.
    void setEmbeddedMenus(bool embedded);
    // Runs a command on what the grids show: an open cell editor is committed and a
    // pending edit posted first. An error is shown in the standard error box and the
    // window stays.
    bool runCommand(const char* name, const std::function<void()>& command);

    // Column widths of every grid for an inner grid width w.
    void applyColumnWidths(int w);

public slots:
    void BitBtn7Click();
    void BitBtn8Click();
    void N14Click();
    void N31Click();
    void N34Click();
    void N18Click();
    void N20Click();
    void OpenFileClick(QAction* sender);
    void SaveAsFileClick();
    void DeleteFilesClick();
    void DataFromBerok97Click();
    void ExitofProgramClick();
    void bookdocClick();
    void bookPDFClick();
    // The table commands: each serves the print (MP…) and preview (ME…) items of one
    // layout and tells the variant from the item.
    void Print01Click(QAction* sender);
    void Print02Click(QAction* sender);
    void Print03Click(QAction* sender);
    void Print04Click(QAction* sender);
    // The owners' summary (MP40, ME40).
    void Print05Click(QAction* sender);
    // Writes the table as a workbook under a name the user chooses.
    void ExportXlsxClick();
    // Keep the grids still while a table runs and return to the current record after.
    void BeginReport();
    void EndReport();

protected:
    void CloseBtnClick() override;
    void HelpBtnClick() override;
    void FormResize() override;
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <typename Dialog>
    void showParameters(bool studyTable);
    template <typename Dialog>
    void showDialog();
    void buildTopBar();
    void buildGrids();
    void buildMenu();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     std::function<void()> handler = {});
    void tableCommand(QAction* sender, std::initializer_list<std::pair<const char*, int>> codes);
    using LayoutMaker = std::function<std::unique_ptr<TDravinReport00>(const ReportOptions&)>;
    // Prints or previews the layout made, computing first when that is due.
    void showLayout(const QByteArray& name, bool print, const LayoutMaker& make);
    // Before the tables go out: computes when automatic computation is on and the data
    // changed since the last computation.
    void computeIfChanged();
    void placeWaitWindow();
    // The workbook command; its dialogs stand over the parent.
    void exportWorkbook(QWidget* parent);
    std::optional<QString> chooseStudy(bool save, const QString& title, bool mustExist);
    StudyLocation chosenStudy(const QString& file) const;
    void standOn(const StudyLocation& where);
    void openChosenStudy(const QString& file);

    // Declared in the order of need: what is declared later goes first, the grids' models
    // before the session whose tables they watch, the session before the prompter its
    // rules ask through.
    std::unique_ptr<RoutingPrompter> mPrompter;
    CommandRunner mCommands;
    HistoryStage mHistoryStage{mCommands, this};
    std::unique_ptr<StudySession> mSession;
    TInfoForm* mWait;
    std::shared_ptr<FileChooser> mFiles;
    QMenuBar* mMenuBar;
    std::array<QTableView*, 5> mGrids{};
    QObject mGridModels;  // parent of the grids' models
    std::array<TableModel*, 5> mModels{};
    CursorLink* mLink;
    // A child of the window, gone before the session whose history it mirrors.
    std::unique_ptr<UndoHistory> mHistory;
};

}  // namespace dravin
