/*
 * Shows a small wait window. ShowInfo places it, sets its text, shows it, starts the animation and
 * forces a paint before the caller's long work holds the event loop. As a ProgressReporter,
 * showMessage shows at the stored place, setText replaces the text and close only hides. setBusy
 * pushes or pops the wait cursor and counts the depth, so the destructor can pop whatever is left.
 */
#include "ui/tinfoform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "base/system/pathtext.h"
#include "settings/programdirectory.h"

namespace dravin {

TInfoForm::TInfoForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      mLabel(new QLabel(this)) {
    setObjectName("TInfoForm");
    setWindowTitle("Αναμονή");
    // The label spans x 8 to 241 and the picture x 246 to 310, both within the fixed width of 316.
    setFixedSize(316, 87);
    setPalette(QPalette(Qt::white));
    setAutoFillBackground(true);
    mLabel->setObjectName("Label1");
    mLabel->setGeometry(8, 4, 233, 79);
    mLabel->setAlignment(Qt::AlignCenter);
    mLabel->setWordWrap(true);
    QFont font = mLabel->font();
    font.setBold(true);
    font.setPixelSize(13);
    mLabel->setFont(font);
    mLabel->setStyleSheet("color: blue;");
    PrepareAnimation();
}

// The animation is INI/Wait01.gif beside the program, when present; otherwise a still
// picture stands in its place.
void TInfoForm::PrepareAnimation() {
    auto* picture = new QLabel(this);
    picture->setGeometry(246, 0, 64, 64);
    const QString file =
        QDir(QString::fromStdString(utf8Of(programDirectory()))).filePath("INI/Wait01.gif");
    if (QFileInfo::exists(file)) {
        picture->setObjectName("Animate1");
        mMovie = new QMovie(file, QByteArray(), this);
        picture->setMovie(mMovie);
    } else {
        picture->setObjectName("Image1");
        picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    }
    picture->setAlignment(Qt::AlignCenter);
    // This centres the picture vertically: with a height of 87 and a picture height of 64, y = (87
    // - 64) / 2 = 11.
    picture->move(246, (height() - picture->height()) / 2);
}

TInfoForm::~TInfoForm() {
    // Each setBusy(true) pushed one override cursor; popping them all keeps the wait cursor from
    // outliving the window.
    while (mBusyDepth > 0) {
        setBusy(false);
    }
}

void TInfoForm::ShowInfo(int x, int y, const QString& text) {
    // Both coordinates must be nonzero, so a point of (0, 50) is centred rather than placed, and
    // so is a null mPlace.
    if (x != 0 && y != 0) {
        move(x, y);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Subtracting the rect's centre puts the window's centre, not its top-left corner, on the
        // screen's centre.
        move(screen->availableGeometry().center() - rect().center());
    }
    SetInfoText(text);
    show();
    if (mMovie) {
        mMovie->start();
    }
    paintNow();
}

void TInfoForm::paintNow() {
    // A window just shown is drawn once the display has mapped it; the work that follows
    // holds the event loop, so wait for that here (briefly: no display may answer).
    QElapsedTimer waited;
    waited.start();
    // Each pass handles events for up to 20 ms, for at most a second in all; without a native
    // window there is nothing to wait for.
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    repaint();
    // User input stays excluded, so clicks or keys are not handled while the wait window is drawn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TInfoForm::SetInfoText(const QString& text) {
    // Text after the marker "(*)" is not shown.
    const int marker = text.indexOf(QLatin1String("(*)"));
    // For example, "Saving (*)detail" shows as "Saving ".
    mLabel->setText(marker >= 0 ? text.left(marker) : text);
    repaint();
}

QString TInfoForm::infoText() const {
    return mLabel->text();
}

void TInfoForm::setBusy(bool busy) {
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++mBusyDepth;
    } else if (mBusyDepth > 0) {
        QGuiApplication::restoreOverrideCursor();
        --mBusyDepth;
    }
}

void TInfoForm::showMessage(const std::string& text) {
    ShowInfo(mPlace.x(), mPlace.y(), QString::fromStdString(text));
}

void TInfoForm::setText(const std::string& text) {
    SetInfoText(QString::fromStdString(text));
}

// This only hides the window, so the same wait window can be shown again by the next ShowInfo or
// showMessage.
void TInfoForm::close() {
    hide();
}

}  // namespace dravin
