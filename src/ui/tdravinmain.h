#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "session/commandrunner.h"
#include "session/studysession.h"
#include "study/studyfiles.h"
#include "ui/history/historystage.h"
#include "ui/tformtopclosehelplove.h"

class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;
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
class GridWidths;
struct SaveRequest;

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

    // What the window keeps in the settings file beside the run's settings: the recent
    // studies, its place and size, the column widths the user set. Read once the settings
    // file is known, before the window is shown; written when it closes.
    void readDesktopSettings();
    void writeDesktopSettings() const;
    // The studies opened last, the newest first, as their marker files.
    const std::vector<std::filesystem::path>& recentStudies() const noexcept { return mRecent; }
    // Says in the status bar what happened (where an output was written).
    void tell(const QString& message);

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
    // Writes a printed table, chosen among the print layouts, as a PDF file.
    void ExportPdfClick();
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
    // Prints or previews the table of the item, when it is one of the numbers given.
    void tableCommand(QAction* sender, std::initializer_list<const char*> numbers);
    using LayoutMaker = std::function<std::unique_ptr<TDravinReport00>(const ReportOptions&)>;
    // Prints or previews the layout made, computing first when that is due.
    void showLayout(const QByteArray& name, bool print, const LayoutMaker& make);
    // Makes the layout for the table's output, computing first when that is due, and
    // returns the grids to their record after.
    void withLayout(const LayoutMaker& make, const std::function<void(TDravinReport00&)>& use);
    static LayoutMaker layoutMaker(TDravinDataT& data, int code);
    // Asks for the file an output goes to, offered under the study's name in the folder of
    // the last output; the suffix is added when the name lacks it.
    std::optional<QString> askOutputFile(QWidget* parent, const SaveRequest& request);
    QString proposedOutput() const;
    // Before the tables go out: computes when automatic computation is on and the data
    // changed since the last computation.
    void computeIfChanged();
    void placeWaitWindow();
    // The workbook command; its dialogs stand over the parent. The file written, if any.
    std::optional<QString> exportWorkbook(QWidget* parent);
    std::optional<QString> chooseStudy(bool save, const QString& title, bool mustExist,
                                       const QString& acceptLabel = {});
    StudyLocation chosenStudy(const QString& file) const;
    void standOn(const StudyLocation& where);
    void openChosenStudy(const QString& file);
    void openRecentStudy(const std::filesystem::path& marker);
    void setRecentStudies(std::vector<std::filesystem::path> studies);
    void fillRecentMenu();
    void placeWindow();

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
    QMenu* mRecentMenu = nullptr;
    QStatusBar* mStatus;
    std::vector<std::filesystem::path> mRecent;
    bool mFileCommands = true;  // the file commands are enabled (standalone)
    QString mOutputFolder;      // of the last output written; empty for the documents folder
    int mPdfLayout = 0;         // the layout last written as PDF
    std::array<QTableView*, 5> mGrids{};
    QObject mGridModels;  // parent of the grids' models
    std::array<TableModel*, 5> mModels{};
    CursorLink* mLink;
    GridWidths* mWidths;
    // A child of the window, gone before the session whose history it mirrors.
    std::unique_ptr<UndoHistory> mHistory;
};

}  // namespace dravin
