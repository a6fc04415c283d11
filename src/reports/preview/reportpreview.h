#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "reports/preview/savefile.h"
#include "session/commandrunner.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStatusBar;

namespace dravin {

class Prompter;
class ReportRenderer;
class TDravinReport00;

// The modal preview of a table: pages one at a time, zoomed to the page width at
// first; paging, zoom, printing through the print dialog and saving as PDF or PNG.
// Printing generates the table again, so its numbering starts again at 1. A print or a
// file that fails is told through the prompter; the preview stays.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(TDravinReport00& layout, Prompter& prompter, QWidget* parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const noexcept;
    int currentPage() const noexcept { return mPage; }  // from 0
    void showPage(int index);
    // Dots per inch of the page shown; zero zooms to the page width.
    void setZoom(double dotsPerInch);
    double zoom() const noexcept { return mDotsPerInch; }
    // A button of the caller's after the save buttons, for what else the table is sent to.
    QPushButton* addButton(const char* name, const QString& text, const QString& hint,
                           std::function<void()> handler);
    // Where the save buttons offer to write (folder and name without extension) and how
    // they ask; by default the documents folder and Qt's dialog.
    void setSaving(const QString& proposedStem, SaveAsker asker);
    // Says in the preview's status bar what was written where, and passes it on (told).
    void tell(const QString& message);

signals:
    void told(const QString& message);

public slots:
    void printClick();
    void savePdfClick();
    void savePngClick();

    // The width of the page as shown, in pixels.
    int shownPageWidth() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double shownDotsPerInch() const;
    void refresh();
    void fitIntoScreen();

    void savePng(const QString& file);
    std::optional<QString> askFile(const char* name, const QString& title, const QString& filter,
                                   const QString& suffix);

    TDravinReport00& mLayout;
    CommandRunner mCommands;
    std::unique_ptr<ReportRenderer> mRenderer;
    QHBoxLayout* mBar;
    int mNextButton = 0;  // where addButton places its button
    QScrollArea* mScroll;
    QLabel* mPageView;
    QSpinBox* mPageBox;
    QLabel* mPageTotal;
    QStatusBar* mStatus;
    QString mProposedStem;
    SaveAsker mAsk = askWithDialog;
    int mPage = 0;
    double mDotsPerInch = 0;
};

}  // namespace dravin
