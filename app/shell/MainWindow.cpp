#include "MainWindow.h"

#include "ContentView.h"
#include "DeepLinks.h"
#include "DropHighlight.h"
#include "FileHandOff.h"
#include "AppActionManager.h"
#include "HomeView.h"
#include "settings/SettingsView.h"
#include "components/NavigationStack.h"
#include "shell/AppConfig.h"
#include "editor/UndoHistory.h"
#include "platform/PencilCanvas.h"
#include "platform/ShareSheet.h"
#include "tools/DrawViewController.h"
#include "platform/ZoomableImageView.h"
#include "tools/IconButton.h"
#include "tools/TopView.h"
#include "tools/UndoView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace lumaveil {
namespace {

// The local files of a drop; links to elsewhere are not ours to fetch.
QStringList localFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    return files;
}

}  // namespace

MainWindow::MainWindow(StateManager& state, platform::TextRecognizer& recognizer, const AppServices& services,
                       QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      services_(services),
      content_(new ContentView(state, recognizer, services)),
      dropHighlight_(new DropHighlight(this)) {
    quit = [] { QCoreApplication::quit(); };
    setCentralWidget(content_);
    updateTitle();
    connect(&state_.document(), &EditorDocument::opened, this, &MainWindow::updateTitle);
    setAcceptDrops(true);
    setMinimumSize(minimumWindowSize);
    resize(preferredWindowSize);

    addKeys(pasteKeys, &MainWindow::paste);
    addKeys(openKeys, &MainWindow::openPhoto);
    addKeys(saveKeys, &MainWindow::save);
    addKeys(undoKeys, &MainWindow::undo);
    addKeys(QKeySequence(Qt::Key_Escape), &MainWindow::escape);
    addKeys(quitKeys, &MainWindow::quitApp);
    for (QKeySequence keys :
         {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence(QKeySequence::ZoomIn)})
        connect(addKeys(keys, nullptr), &QAction::triggered, this, [this] { zoom(zoomStep); });
    for (QKeySequence keys : {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)})
        connect(addKeys(keys, nullptr), &QAction::triggered, this, [this] { zoom(1 / zoomStep); });
    qApp->installEventFilter(this);
    // A logout asks as a quit does, where the session manager lets the app ask.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitData);
}

QAction* MainWindow::addKeys(const QKeySequence& keys, void (MainWindow::*handler)()) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    if (handler) connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
}

QSize MainWindow::defaultSize(const QRect& available) {
    // Nine tenths of the free area, no larger than the preferred size, no smaller than the minimum
    // unless the screen itself is smaller.
    QSize size(std::min(preferredWindowSize.width(), available.width() * 9 / 10),
               std::min(preferredWindowSize.height(), available.height() * 9 / 10));
    size = size.expandedTo(minimumWindowSize);
    return size.boundedTo(available.size());
}

void MainWindow::fitToScreen(const QScreen* screen) {
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    setMinimumSize(minimumWindowSize.boundedTo(available.size()));
    const QSize size = defaultSize(available);
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

HomeView* MainWindow::home() const {
    return content_->settings() ? nullptr : content_->home();
}

template <class Button>
Button* MainWindow::visibleEnabled() const {
    for (Button* button : findChildren<Button*>())
        if (button->isVisible() && button->isEnabled()) return button;
    return nullptr;
}

void MainWindow::showProblem(const QString& text) {
    state_.setPopupMessage(PopupMessage::error(text));
    state_.setShowMessagePopup(true);
}

QString MainWindow::titleFor(const QString& pictureName) {
    const QString app = QString::fromUtf8(AppConfig::bundleDisplayName);
    // The app's name at the end is what the title bar would add, so it is not added twice.
    return pictureName.isEmpty() ? app : pictureName + QStringLiteral(" \u2014 ") + app;
}

void MainWindow::updateTitle() {
    HomeView* view = content_->home();
    const bool named = view && !state_.selectedImage().isNull();
    setWindowTitle(titleFor(named ? view->intake().pictureName() : QString()));
}

void MainWindow::takeDroppedFile(const QString& path) {
    // The way a file from the file manager comes in: the share hand-off (read on a worker), its link, and
    // the check the app runs when it comes to the front.
    FileHandOff::handOffFileInBackground(
        path, this, [this, path](const std::optional<QString>& link, const QString& reason) {
            if (!link) {
                showProblem(FileHandOff::cannotOpenText({QFileInfo(path).fileName()}, reason));
                return;
            }
            DeepLinks::handleIncomingURL(*link, state_, services_);
            if (HomeView* view = home()) view->onAppDidBecomeActive();
        });
}

void MainWindow::paste() {
    HomeView* view = home();
    if (!view) return;
    if (!view->intake().pasteClipboardImage()) {
        state_.setPopupMessage(PopupMessage::warning(tr("The clipboard holds no image")));
        state_.setShowMessagePopup(true);
    }
}

void MainWindow::openPhoto() {
    if (HomeView* view = home()) view->pickPhoto();
}

void MainWindow::save() {
    HomeView* view = home();
    IconButton* share = view ? view->topView()->shareButton() : nullptr;
    if (share && share->isVisible() && share->isEnabled()) share->click();
}

void MainWindow::undo() {
    if (!home()) return;
    if (UndoView* button = visibleEnabled<UndoView>()) button->click();
}

void MainWindow::escape() {
    // Dialogs and the cropper close on Escape themselves; what lies in the window is ours. A settings
    // page goes back one page, as its back button does; the first page closes the settings.
    SettingsView* settings = content_->settings();
    if (!settings) return;
    quaystone::NavigationStack* stack = settings->navigationStack();
    if (stack && stack->currentIndex() > 0)
        stack->pop();
    else
        content_->closeSettings();
}

void MainWindow::zoom(double factor) {
    if (!home()) return;
    platform::ZoomableImageView* view = visibleEnabled<platform::ZoomableImageView>();
    if (!view) return;
    view->setZoomScale(std::clamp(view->zoomScale() * factor, platform::ZoomableImageView::minimumZoomScale,
                                  platform::ZoomableImageView::maximumZoomScale));
}

void MainWindow::quitApp() {
    if (hasUnsavedWork())
        askBeforeQuitting();
    else
        quitNow();
}

bool MainWindow::hasUnsavedWork() const {
    if (state_.history().count() > 1) return true;
    const auto draws = findChildren<DrawViewController*>();
    return std::any_of(draws.begin(), draws.end(),
                       [](const DrawViewController* draw) { return !draw->canvasView()->drawing().isEmpty(); });
}

void MainWindow::quitNow() {
    quitting_ = true;
    // History images still being written reach the disk before the loop ends.
    UndoHistory::waitForPendingWrites();
    if (quit) quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (quitting_ || !hasUnsavedWork()) {
        quitting_ = true;
        UndoHistory::waitForPendingWrites();
        event->accept();
        return;
    }
    event->ignore();
    askBeforeQuitting();
}

void MainWindow::askBeforeQuitting() {
    if (quitQuestion_) {
        quitQuestion_->raise();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, tr("Quit"), tr("The picture has changes that are not saved."),
                                QMessageBox::NoButton, this);
    box->setInformativeText(tr("Save them before quitting?"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton* save = box->addButton(saveAndQuitText, QMessageBox::AcceptRole);
    QPushButton* discard = box->addButton(discardText, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, this, [this, box, save, discard] {
        if (box->clickedButton() == save)
            saveThenQuit();
        else if (box->clickedButton() == discard)
            quitNow();
    });
    quitQuestion_ = box;
    box->open();
}

// The share sheet's Save As, straight away, for the picture as the share button would share it; the
// app quits once the file is written. Leaving the sheet without saving stays.
void MainWindow::saveThenQuit() {
    QImage image = state_.currentImage();
    for (const DrawViewController* draw : findChildren<DrawViewController*>())
        if (draw->isVisible() && !draw->canvasView()->drawing().isEmpty()) image = draw->mergedDrawingImage();
    if (image.isNull()) return;
    platform::ShareSheet* sheet = AppActionManager::openShareSheet(image, this);
    connect(sheet, &platform::ShareSheet::saved, this, [this] { quitNow(); }, Qt::QueuedConnection);
    sheet->saveButton()->click();
}

void MainWindow::commitData(QSessionManager& manager) {
    if (quitting_ || !hasUnsavedWork() || !manager.allowsInteraction()) return;
    // The logout waits for no answer here: it is cancelled, and the question asked as for a quit.
    manager.cancel();
    manager.release();
    askBeforeQuitting();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    HomeView* view = home();
    if (!view || (!data->hasImage() && localFiles(data).isEmpty())) return;
    event->acceptProposedAction();
    const QRect area = view->editorArea();
    dropHighlight_->showOver(QRect(view->mapTo(this, area.topLeft()), area.size()));
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event) {
    dropHighlight_->hide();
    QMainWindow::dragLeaveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    dropHighlight_->hide();
    HomeView* view = home();
    const QMimeData* data = event->mimeData();
    if (!view) return;
    const QStringList files = localFiles(data);
    if (!files.isEmpty()) {
        takeDroppedFile(files.constFirst());
    } else if (data->hasImage()) {
        view->intake().takeDroppedImage(qvariant_cast<QImage>(data->imageData()));
    } else {
        return;
    }
    event->acceptProposedAction();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl and the wheel zoom the text tools wherever the pointer is in this window.
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((wheel->modifiers() & Qt::ControlModifier) && widget && widget->window() == this &&
            wheel->angleDelta().y() != 0) {
            zoom(wheel->angleDelta().y() > 0 ? zoomStep : 1 / zoomStep);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace lumaveil
