/*
 * Shows a table in a modal dialog. The constructor generates the layout once into a
 * ReportRenderer. It then builds a bar with paging, zoom, print, save and close, a scroll area
 * showing one page image in a QLabel, and a status bar. The state is the page shown (mPage, from
 * 0) and the zoom (mDotsPerInch, where zero means fit the page width). refresh is the single place
 * that syncs the page box and redraws: showPage and setZoom change the state and call it, and in
 * fit mode a viewport resize calls it too. PDF and PNG are written from the renderer made at
 * construction. Printing generates the layout anew, and every output runs through the
 * CommandRunner.
 */
#include "reports/preview/reportpreview.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/errors.h"
#include "reports/engine/reportrenderer.h"
#include "reports/layouts/tdravinreport00.h"

namespace dravin {
namespace {

// Zoom is held between 10 and 600 dots per inch. Saved PNGs always use 150, whatever the zoom
// shown.
constexpr double kMinDpi = 10;
constexpr double kMaxDpi = 600;
constexpr double kSavedPngDpi = 150;

}  // namespace

ReportPreview::ReportPreview(TDravinReport00& layout, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      mLayout(layout),
      mCommands(prompter),
      mRenderer(std::make_unique<ReportRenderer>(layout.generate())) {
    setObjectName("ReportPreview");
    setWindowTitle(QStringLiteral("Προεπισκόπηση"));
    setModal(true);

    auto* bar = mBar = new QHBoxLayout;
    // autoDefault is off so that Enter, as typed in the page box, does not press a button.
    const auto button = [this, bar](const char* name, const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    // Paging and zoom are one glyph each: small buttons keep the bar within the window.
    const auto glyph = [this, bar](const char* name, const QString& text, const QString& hint,
                                   auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    // showPage clamps its index, so "previous" on the first page and "next" on the last stay where
    // they are.
    glyph("First", QStringLiteral("|<"), QStringLiteral("πρώτη σελίδα"), [this] { showPage(0); });
    glyph("Prior", QStringLiteral("<"), QStringLiteral("προηγούμενη σελίδα"),
          [this] { showPage(mPage - 1); });
    mPageBox = new QSpinBox(this);
    mPageBox->setObjectName("PageBox");
    // The range is at least 1..1, so a report without pages still shows 1 in the box.
    mPageBox->setRange(1, std::max(1, pageCount()));
    // The box counts from 1 and showPage from 0.
    connect(mPageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    bar->addWidget(mPageBox);
    // Set once, because the page count cannot change after construction.
    mPageTotal = new QLabel(QStringLiteral("/ %1").arg(pageCount()), this);
    bar->addWidget(mPageTotal);
    glyph("Next", QStringLiteral(">"), QStringLiteral("επόμενη σελίδα"),
          [this] { showPage(mPage + 1); });
    glyph("Last", QStringLiteral(">|"), QStringLiteral("τελευταία σελίδα"),
          [this] { showPage(pageCount() - 1); });
    bar->addSpacing(12);
    // Steps of 1.25 from the dots per inch shown now. From a fit-width zoom of 96 the step goes to
    // 120 or 76.8, and setZoom clamps the result.
    glyph("ZoomOut", QStringLiteral("−"), QStringLiteral("σμίκρυνση"),
          [this] { setZoom(shownDotsPerInch() / 1.25); });
    glyph("ZoomIn", QStringLiteral("+"), QStringLiteral("μεγέθυνση"),
          [this] { setZoom(shownDotsPerInch() * 1.25); });
    // Zero returns to fitting the page width, which then follows every resize.
    glyph("PageWidth", QStringLiteral("↔"), QStringLiteral("πλάτος σελίδας"),
          [this] { setZoom(0); });
    bar->addSpacing(12);
    button("Print", QStringLiteral("Εκτύπωση…"), [this] { printClick(); });
    button("SavePdf", QStringLiteral("PDF…"), [this] {
        savePdfClick();
    })->setToolTip(QStringLiteral("αποθήκευση ως PDF"));
    button("SavePng", QStringLiteral("PNG…"), [this] {
        savePngClick();
    })->setToolTip(QStringLiteral("αποθήκευση ως εικόνες PNG"));
    // Records the index just after the three save buttons. addButton inserts there, before the
    // stretch and Close.
    mNextButton = bar->count();
    bar->addStretch();
    button("Close", QStringLiteral("Κλείσιμο"), [this] { accept(); });

    mScroll = new QScrollArea(this);
    mScroll->setAlignment(Qt::AlignHCenter);
    mScroll->setBackgroundRole(QPalette::Dark);
    mPageView = new QLabel;
    mPageView->setObjectName("PageView");
    mScroll->setWidget(mPageView);
    // The page width is known once the page area is laid out, and after every resize.
    mScroll->viewport()->installEventFilter(this);

    mStatus = new QStatusBar(this);
    mStatus->setObjectName("StatusBar");
    mStatus->setSizeGripEnabled(false);
    // The default offer is the documents folder plus "Πίνακας". setSaving can replace it.
    mProposedStem = QDir(documentsFolder()).filePath(QStringLiteral("Πίνακας"));

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(bar);
    layoutBox->addWidget(mScroll, 1);
    layoutBox->addWidget(mStatus);

    resize(1100, 1000);
    // Draws the first page. In fit mode the viewport's first resize event draws it again, at the
    // laid-out width.
    refresh();
}

void ReportPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the dialog is shown, when frameGeometry includes the window frame.
    fitIntoScreen();
}

// At most 1100 × 1000 pixels, frame included, and within the screen's work area.
void ReportPreview::fitIntoScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect work = screen->availableGeometry();
    // The frame's extra size is the frame geometry less the client geometry.
    const QSize frame = frameGeometry().size() - geometry().size();
    // For example, a 1280×800 work area with a 16×38 frame gives room of (1100×800) − (16×38) =
    // 1084×762 for the client.
    const QSize room = QSize(1100, 1000).boundedTo(work.size()) - frame;
    // Shrinks but never grows the dialog, and never goes below minimumSizeHint.
    resize(size().boundedTo(room.expandedTo(minimumSizeHint())));
    QRect placed = frameGeometry();
    // Moves the window left until its right edge fits. When it is wider than the work area, the
    // max() pins it to the left edge. With a work area from 0 to 1279 and a width of 1100, the
    // left edge is clamped to 0..180.
    placed.moveLeft(std::clamp(placed.left(), work.left(),
                               std::max(work.left(), work.right() - placed.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), work.top(),
                              std::max(work.top(), work.bottom() - placed.height() + 1)));
    move(placed.topLeft());
}

ReportPreview::~ReportPreview() = default;

QPushButton* ReportPreview::addButton(const char* name, const QString& text, const QString& hint,
                                      std::function<void()> handler) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setToolTip(hint);
    connect(b, &QPushButton::clicked, this, std::move(handler));
    // The post-increment keeps several caller buttons in the order they were added.
    mBar->insertWidget(mNextButton++, b);
    return b;
}

int ReportPreview::pageCount() const noexcept {
    return mRenderer->pageCount();
}

void ReportPreview::showPage(int index) {
    // With no pages, max(0, −1) makes the only page index 0.
    const int page = std::clamp(index, 0, std::max(0, pageCount() - 1));
    // Returns early only when both the page and the box already agree, so a box showing another
    // value is still corrected.
    if (page == mPage && mPageBox->value() == page + 1) {
        return;
    }
    mPage = page;
    refresh();
}

void ReportPreview::setZoom(double dotsPerInch) {
    // Zero or a negative value selects fit width. Any other value is clamped to 10..600.
    mDotsPerInch = dotsPerInch > 0 ? std::clamp(dotsPerInch, kMinDpi, kMaxDpi) : 0;
    refresh();
}

double ReportPreview::shownDotsPerInch() const {
    if (mDotsPerInch > 0) {
        return mDotsPerInch;
    }
    // Dividing by 25.4 gives the paper width in inches, taking paperSize as millimetres. For
    // example, 210 gives 8.27 inches, and a 1000-pixel viewport then gives 996 / 8.27 ≈ 120 dots
    // per inch.
    const double paperInches = mRenderer->model().paperSize.width() / 25.4;
    const int room = mScroll->viewport()->width() - 4;
    // A paper width that is not positive falls back to 96 dots per inch.
    return paperInches > 0 ? std::clamp(room / paperInches, kMinDpi, kMaxDpi) : 96.0;
}

void ReportPreview::refresh() {
    {
        // Blocking the box's signals keeps valueChanged from calling showPage back during this
        // update.
        const QSignalBlocker block(mPageBox);
        mPageBox->setValue(mPage + 1);
    }
    if (pageCount() == 0) {
        mPageView->clear();
        return;
    }
    mPageView->setPixmap(QPixmap::fromImage(mRenderer->pageImage(mPage, shownDotsPerInch())));
    // adjustSize makes the label as large as the pixmap, so the scroll area can scroll over a
    // zoomed page.
    mPageView->adjustSize();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // Only fit mode depends on the viewport's width, so a fixed zoom does not redraw on resize.
    // The event still goes on to the base filter.
    if (watched == mScroll->viewport() && event->type() == QEvent::Resize && mDotsPerInch == 0) {
        refresh();
    }
    return QDialog::eventFilter(watched, event);
}

int ReportPreview::shownPageWidth() const {
    return mPageView->width();
}

void ReportPreview::printClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The print draws from its own ReportRenderer made from a new generation, not from mRenderer.
    // The lambda uses the printer set up by the dialog.
    mCommands.run({"Print"}, [&] { ReportRenderer(mLayout.generate()).print(printer); });
}

void ReportPreview::setSaving(const QString& proposedStem, SaveAsker asker) {
    mProposedStem = proposedStem;
    // An empty asker keeps the one in place, so a caller can change only the stem.
    if (asker) {
        mAsk = std::move(asker);
    }
}

void ReportPreview::tell(const QString& message) {
    mStatus->showMessage(message);
    emit told(message);
}

std::optional<QString> ReportPreview::askFile(const char* name, const QString& title,
                                              const QString& filter, const QString& suffix) {
    const auto file =
        mAsk(this, {name, title, mProposedStem + QLatin1Char('.') + suffix, filter, suffix});
    // Cancelling, or accepting an empty name, both give nothing, and the caller then writes
    // nothing.
    if (!file || file->isEmpty()) {
        return std::nullopt;
    }
    // For example, "a" becomes "a.pdf", while "a.PDF" stays as it is.
    return withSuffix(*file, suffix);
}

void ReportPreview::savePdfClick() {
    const auto file = askFile("SavePdfDialog", QStringLiteral("Αποθήκευση PDF"),
                              QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    // The message follows only when run returns true for the write.
    if (file && mCommands.run({"SavePdf"}, [&] { mRenderer->writePdf(*file, mLayout.title()); })) {
        tell(QStringLiteral("Το PDF γράφτηκε στο αρχείο %1.").arg(*file));
    }
}

void ReportPreview::savePngClick() {
    const auto file = askFile("SavePngDialog", QStringLiteral("Αποθήκευση PNG"),
                              QStringLiteral("PNG (*.png)"), QStringLiteral("png"));
    if (file && mCommands.run({"SavePng"}, [&] { savePng(*file); })) {
        QString stem = *file;
        // askFile has already ensured the ".png" ending, so chopping four characters leaves the
        // stem used in the message.
        stem.chop(4);
        tell(pageCount() == 1
                 ? QStringLiteral("Η σελίδα γράφτηκε ως εικόνα PNG στο αρχείο %1-1.png.").arg(stem)
                 : QStringLiteral("Οι %1 σελίδες γράφτηκαν ως εικόνες PNG στα αρχεία %2-1.png "
                                  "έως %2-%1.png.")
                       .arg(pageCount())
                       .arg(stem));
    }
}

// One file per page: name-1.png, name-2.png …
void ReportPreview::savePng(const QString& file) {
    QString stem = file;
    // For example, "plan.PNG" gives "plan-1.png", "plan-2.png", and so on.
    if (stem.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        stem.chop(4);
    }
    for (int i = 0; i < pageCount(); ++i) {
        const QString name = QStringLiteral("%1-%2.png").arg(stem).arg(i + 1);
        // The first page that fails to save throws IoError. Pages saved before it stay on disk.
        if (!mRenderer->pageImage(i, kSavedPngDpi).save(name, "PNG")) {
            throw IoError("Η εικόνα " + name.toStdString() + " δεν γράφτηκε.");
        }
    }
}

}  // namespace dravin
