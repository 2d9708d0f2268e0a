#pragma once

#include "CategoryView.h"
#include "ImageIntake.h"
#include "editor/StateManager.h"
#include "tools/AppServices.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace platform {
class TextRecognizer;
}

namespace lumaveil {

class TopView;

// The one working screen. Without a photo: the top bar, the current tool's card and the tool bar.
// With one: the top bar, the tool's own top bar, the editor area with the tool's host, and the tool's
// bottom bar. It starts the intake check when it first appears, when the app becomes active and on
// "CheckClipboardForSharedImage", publishes the editor area's height when a host comes on screen,
// and counts shares, asking once for a review 10 s after the first.
class HomeView : public QWidget {
    Q_OBJECT
public:
    // The markup and scan tools read text with `recognizer`; the tools and bars are built on `services`.
    HomeView(StateManager& state, platform::TextRecognizer& recognizer, const AppServices& services,
             QWidget* parent = nullptr);
    ~HomeView() override;

    TopView* topView() const { return top_; }
    // The rows of the current layout (null where a row is absent).
    QWidget* toolTopBar() const { return toolTopBar_; }
    QWidget* editorHost() const { return host_; }
    QWidget* toolBottomBar() const { return bottomBar_; }
    CategoryView* card() const { return card_; }
    QWidget* categoryBar() const { return categoryBar_; }
    ImageIntake& intake() { return intake_; }
    // The spinner over the editor area while a picture decodes; null otherwise.
    QWidget* decodingIndicator() const { return decodingSpinner_; }
    // Where the picture shows, in the home screen's coordinates: below every bar at the top.
    QRect editorArea() const;

    // The home screen's intake of a picture (none closes it), and its step for every picture the document
    // opens, whoever handed it over (the hand-offs, the picker, the top bar's delete): the picture goes
    // through the document's door when it is not the open one, then the editor shows it as opened, or
    // the tool chooser without one.
    void homeImageIntake(const QImage& selected);
    void onAppDidBecomeActive();
    void onCheckClipboardForSharedImage();
    // The photo picker, as the card's button and Ctrl+O open it.
    void pickPhoto();

signals:
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followCategory();
    void rebuild();
    void buildEmptyState();
    void buildEditor();
    void clearContent();
    void showDecoding(bool decoding);
    void dropDecodingSpinner();
    void runIntakeCheck(const QString& headline);
    void storeEditorHeight();
    void countShareAndAskReview();

    StateManager& state_;
    platform::TextRecognizer& recognizer_;
    AppServices services_;
    ImageIntake intake_;
    QVBoxLayout* layout_;
    TopView* top_;
    QPointer<QWidget> content_;
    QPointer<QWidget> toolTopBar_;
    QPointer<QWidget> host_;
    QPointer<QWidget> bottomBar_;
    QPointer<CategoryView> card_;
    QPointer<QWidget> categoryBar_;
    QPointer<QWidget> decodingSpinner_;
    bool showsEditor_ = false;
    CategoryOption shownCategory_;
    qint64 editedImageKey_ = 0;
    bool appeared_ = false;
    bool hostShown_ = false;
};

}  // namespace lumaveil
