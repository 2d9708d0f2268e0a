#include "HomeView.h"

#include "CategoryView.h"
#include "ImagePicker.h"
#include "editor/AssetColors.h"
#include "tools/ToolCommands.h"
#include "platform/ApplicationNotifications.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/ReviewRequester.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tools/AnnotationOptionsView.h"
#include "tools/ToolController.h"
#include "tools/AnnotationTopOptionsView.h"
#include "tools/CategoryItemView.h"
#include "tools/CropOptionsView.h"
#include "tools/CropTopOptionsView.h"
#include "tools/CropView.h"
#include "tools/DrawOptionsView.h"
#include "tools/DrawTopOptionsView.h"
#include "tools/DrawView.h"
#include "tools/FilterBarView.h"
#include "tools/FilterView.h"
#include "tools/FrameBarView.h"
#include "tools/FrameView.h"
#include "tools/MarkupView.h"
#include "tools/ScanOptionsView.h"
#include "tools/ScanTopOptionsView.h"
#include "tools/ScanView.h"
#include "tools/ToolHostView.h"
#include "tools/TopView.h"

#include "components/Color.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumaveil {
namespace {

constexpr double reviewDelaySeconds = 10.0;

// The capsule holding one tile per tool.
class CategoryBar : public QWidget {
public:
    CategoryBar(StateManager& state, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(0);
        for (CategoryOption category : allCases<CategoryOption>()) row->addWidget(new CategoryItemView(category, state, this));
        setFixedHeight(60);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        // The home screen is dark in either appearance, so the capsule takes the dark colours.
        painter.fillPath(capsule, quaystone::Color::systemGray5().toQColor(quaystone::ColorScheme::dark));
        const QColor outline = AssetColors::barSecondaryForeground();
        painter.setPen(QPen(outline, 2));
        const QRectF inset = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(inset, inset.height() / 2.0, inset.height() / 2.0);
    }
};

// A row on the bar colour.
QWidget* onBarColour(QWidget* bar, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, AssetColors::secondary().toQColor());
    row->setPalette(palette);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    return row;
}

}  // namespace

HomeView::HomeView(StateManager& state, platform::TextRecognizer& recognizer, const AppServices& services,
                   QWidget* parent)
    : QWidget(parent),
      state_(state),
      recognizer_(recognizer),
      services_(services),
      intake_(state, services.scheduler),
      layout_(new QVBoxLayout(this)),
      shownCategory_(state.categoryOption()) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    intake_.setAlertParent(this);
    top_ = new TopView(
        state_, services_.notifications, [this] { emit settingsRequested(); }, [this] { pickPhoto(); }, this);
    layout_->addWidget(top_);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AssetColors::secondary().toQColor());
    setPalette(palette);

    connect(&state_.document(), &EditorDocument::opened, this, [this] { homeImageIntake(state_.selectedImage()); });
    connect(&intake_, &ImageIntake::decodingChanged, this, &HomeView::showDecoding);
    connect(&state_, &StateManager::categoryOptionChanged, this, &HomeView::followCategory);
    auto& center = services_.notifications;
    center.addObserver(this, ToolNotification::photoShared, [this](const platform::Notification&) { countShareAndAskReview(); });
    // The one road of "the app became active": the app posts it, and so does the library's Sync Now.
    center.addObserver(this, QString::fromLatin1(platform::didBecomeActiveNotification),
                       [this](const platform::Notification&) { onAppDidBecomeActive(); });
    center.addObserver(this, ToolNotification::checkClipboardForSharedImage,
                       [this](const platform::Notification&) { onCheckClipboardForSharedImage(); });
    rebuild();
}

HomeView::~HomeView() {
    services_.notifications.removeObserver(this);
}

void HomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || appeared_) return;
    appeared_ = true;
    intake_.checkForIncomingImage();
}

// The intake's steps are the document's verbs: its door fits the picture within 4096 px and starts its
// history over (empties it for none), and the state takes its sizes and resets the tools' options. A picture
// the document has not opened goes through that door, whose signal brings the fitted picture back here.
// Then the screen follows: the tool on screen leaves (it stops its work) and a new host shows the picture,
// or the tool chooser shows without one. Closing a document that shows nothing changes nothing.
void HomeView::homeImageIntake(const QImage& selected) {
    const QImage opened = state_.selectedImage();
    if (selected.isNull() != opened.isNull() || selected.cacheKey() != opened.cacheKey()) {
        state_.document().open(selected);
        return;
    }
    const bool sameEditor = showsEditor_ == !selected.isNull() && selected.cacheKey() == editedImageKey_;
    if (sameEditor && content_) return;
    rebuild();
}

// With a picture the tool's rows change with the category. Without one only the card follows: the bar
// stays, so the tapped tile eases its tint in and the old one out, and no icon comes in again.
void HomeView::followCategory() {
    const CategoryOption category = state_.categoryOption();
    if (category == shownCategory_) return;
    if (!showsEditor_ && card_) {
        shownCategory_ = category;
        card_->setCategory(category);
        return;
    }
    rebuild();
}

void HomeView::showDecoding(bool decoding) {
    if (decoding) {
        if (!decodingSpinner_) decodingSpinner_ = ToolController::showLoadingSpinner(this, editorArea());
        return;
    }
    // The picture opens right after its decode ends, and its editor shows on a later turn of the loop,
    // putting up the tool's own spinner as it does: this one stays until then, so the editor area never
    // stands empty. Without a new editor (a problem, the same picture) it goes once this turn is over.
    QMetaObject::invokeMethod(this, [this] {
        if (!host_ || hostShown_) dropDecodingSpinner();
    }, Qt::QueuedConnection);
}

void HomeView::dropDecodingSpinner() {
    if (!decodingSpinner_ || intake_.decoding()) return;
    decodingSpinner_->hide();
    decodingSpinner_->deleteLater();
    decodingSpinner_ = nullptr;
}

// Where the picture shows: the tool's host, else what stands below the top bar.
QRect HomeView::editorArea() const {
    if (host_) return QRect(host_->mapTo(this, QPoint()), host_->size());
    if (content_) return content_->geometry();
    return rect();
}

void HomeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (decodingSpinner_) decodingSpinner_->move(editorArea().center() - decodingSpinner_->rect().center());
}

void HomeView::clearContent() {
    if (auto* host = qobject_cast<ToolHostView*>(host_.data())) host->aboutToDisappear();
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = nullptr;
    toolTopBar_ = nullptr;
    host_ = nullptr;
    bottomBar_ = nullptr;
    card_ = nullptr;
    categoryBar_ = nullptr;
}

void HomeView::rebuild() {
    clearContent();
    shownCategory_ = state_.categoryOption();
    showsEditor_ = !state_.selectedImage().isNull();
    editedImageKey_ = state_.selectedImage().cacheKey();
    if (showsEditor_) buildEditor();
    else buildEmptyState();
}

void HomeView::buildEmptyState() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    card_ = new CategoryView(state_.categoryOption(), content);
    connect(card_, &CategoryView::showImagePicker, this, &HomeView::pickPhoto);
    column->addWidget(card_, 1);
    categoryBar_ = new CategoryBar(state_, content);
    column->addWidget(categoryBar_, 0, Qt::AlignHCenter);
    content_ = content;
    layout_->addWidget(content, 1);
}

void HomeView::buildEditor() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QImage image = state_.selectedImage();
    QWidget* top = nullptr;
    QWidget* host = nullptr;
    QWidget* bottom = nullptr;
    switch (state_.categoryOption()) {
        case CategoryOption::annotate:
            top = new AnnotationTopOptionsView(state_, services_.notifications);
            host = new MarkupView(image, recognizer_, state_, services_);
            bottom = new AnnotationOptionsView(state_);
            break;
        case CategoryOption::draw:
            top = new DrawTopOptionsView(state_, services_.notifications);
            host = new DrawView(image, state_, services_);
            bottom = new DrawOptionsView;
            break;
        case CategoryOption::filter:
            host = new FilterView(image, state_, services_);
            bottom = new FilterBarView(state_, services_);
            break;
        case CategoryOption::crop:
            top = new CropTopOptionsView(state_);
            host = new CropView(image, state_, services_);
            bottom = new CropOptionsView(state_, services_.notifications);
            break;
        case CategoryOption::frame:
            host = new FrameView(image, state_, services_);
            bottom = new FrameBarView(state_, services_.notifications);
            break;
        case CategoryOption::scan:
            top = new ScanTopOptionsView(state_, services_.notifications);
            host = new ScanView(image, recognizer_, state_, services_);
            bottom = new ScanOptionsView(state_);
            break;
    }
    if (top) {
        toolTopBar_ = onBarColour(top, content);
        column->addWidget(toolTopBar_);
    }
    host->setParent(content);
    host->installEventFilter(this);
    hostShown_ = false;
    host_ = host;
    column->addWidget(host, 1);
    bottomBar_ = onBarColour(bottom, content);
    column->addWidget(bottomBar_);
    content_ = content;
    layout_->addWidget(content, 1);
}

bool HomeView::eventFilter(QObject* watched, QEvent* event) {
    // Each host publishes the editor height when it first comes on screen (laid out by then), and
    // again as the window's resizing gives the editor area another height.
    if (watched == host_ && event->type() == QEvent::Show && !static_cast<QShowEvent*>(event)->spontaneous()) {
        hostShown_ = true;
        dropDecodingSpinner();  // the tool's own spinner is up by now
        services_.scheduler.mainAsync(this, [this] { storeEditorHeight(); });
    } else if (watched == host_ && event->type() == QEvent::Resize && hostShown_ && host_->isVisible()) {
        if (host_->height() != state_.imageHeight()) storeEditorHeight();
    }
    return QWidget::eventFilter(watched, event);
}

void HomeView::storeEditorHeight() {
    if (!host_) return;
    const double height = host_->height();
    services_.preferences.set(QStringLiteral("imageHeight"), height);
    state_.setImageHeight(height);
}

void HomeView::runIntakeCheck(const QString& headline) {
    const QString rule = QStringLiteral("DEBUG: ========================================");
    platform::consoleLine(rule);
    platform::consoleLine(headline);
    platform::consoleLine(rule);
    intake_.loadSharedContainerImage([this](bool opened) {
        if (opened) {
            platform::consoleLine(QStringLiteral("DEBUG: ✅ Image loaded from shared container!"));
            return;
        }
        platform::consoleLine(QStringLiteral("DEBUG: No image in shared container, checking clipboard..."));
        intake_.loadPasteboardImage();
    });
}

void HomeView::onAppDidBecomeActive() {
    runIntakeCheck(QStringLiteral("DEBUG: 🔔 App became active (didBecomeActiveNotification)"));
}

void HomeView::onCheckClipboardForSharedImage() {
    runIntakeCheck(QStringLiteral("DEBUG: 🔔 Received CheckClipboardForSharedImage notification"));
}

void HomeView::countShareAndAskReview() {
    auto& defaults = services_.preferences;
    defaults.set(QStringLiteral("shareCount"), defaults.integer(QStringLiteral("shareCount")) + 1);
    if (defaults.integer(QStringLiteral("shareCount")) != 1) return;
    if (defaults.boolValue(QStringLiteral("hasShownReview"))) return;
    // The home screen's own rule, apart from the library's throttle: once, 10 s after the first share.
    services_.scheduler.mainAfter(reviewDelaySeconds, this, [this] {
        platform::ReviewRequester::requestReview(window()->windowHandle());
        services_.preferences.set(QStringLiteral("hasShownReview"), true);
    });
}

void HomeView::pickPhoto() { ImagePicker::pick(this, intake_); }

}  // namespace lumaveil
