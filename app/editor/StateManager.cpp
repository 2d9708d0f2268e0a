/*
 * Keeps the editor's observable settings and relays the document's own values through the same
 * change signals. The constructor sets the defaults and then binds the document. After that, undo
 * steps, the boxes overlay, image changes, opened pictures and posted messages arrive as state
 * signals, and the document's markups read their colours from the fields here at draw time. Every
 * setter goes through publish, so observers see the old value on the first signal and the new one
 * on the second.
 */
#include "StateManager.h"

#include "platform/SystemColors.h"

namespace lumaveil {

StateManager::StateManager()
    : categoryOption_(CategoryOption::annotate),
      annotateOption_(MarkupOption::redact),
      drawOption_(BrushToolOption::small),
      filterOption_(FilterOption::original),
      cropOption_(CropOption::original),
      backgroundOption_(BackgroundOption::gradient1),
      deviceFrameOption_(DeviceFrameOption::iphoneBlack),
      scanOption_(ScanOption::manual),
      originalSize_(QSizeF(0, 0)),
      imageSize_(QSizeF(0, 0)),
      detectStrategy_(DetectStrategy::perWord),
      detectLanguages_(allCases<DetectLanguage>()),
      redactColor_(platform::SystemColors::black()),
      highlightColor_(platform::SystemColors::systemGreen()),
      strikeColor_(platform::SystemColors::black()),
      underlineColor_(platform::SystemColors::systemBlue()),
      brushToolColor_(platform::SystemColors::black()),
      scanText_(QString()),
      imagesCount_(0),
      imageHeight_(0),
      showMessagePopup_(false),
      popupMessage_(PopupMessage::warning(QString())),
      showMailView_(false) {
    // Bound last, once every field has its value, because the colour lookup below reads the colour
    // fields whenever a markup draws; document_, declared first, is already built by then.
    bindDocument();
}

// The one place the history's count and the boxes overlay reach the state.
void StateManager::bindDocument() {
    connect(&document_, &EditorDocument::undoStepsChanged, this,
            [this](int steps) { publish(imagesCount_, steps, &StateManager::imagesCountChanged); });
    // The overlay flag lives only in the document, so there is no field to store; the two signals
    // alone tell observers that it changed.
    connect(&document_, &EditorDocument::boxesChanged, this, [this] {
        emit objectWillChange();
        emit showBoundingBoxChanged();
    });
    // The document's image is about to change, and observers get the same early signal they get
    // for a state write.
    connect(&document_, &EditorDocument::imageDataWillChange, this, &StateManager::objectWillChange);
    connect(&document_, &EditorDocument::opened, this, &StateManager::pictureOpened);
    connect(&document_, &EditorDocument::imageChanged, this, &StateManager::currentImageChanged);
    connect(&document_, &EditorDocument::messagePosted, this, [this](const PopupMessage& message) {
        // The message first, so the popup never shows the previous text.
        setPopupMessage(message);
        setShowMessagePopup(true);
    });
    // The lookup reads the fields on every call instead of holding copies, so a colour set later
    // through setRedactColor and the others reaches the next markup drawn without binding again;
    // any option without a colour here draws black.
    document_.markup().setColours([this](MarkupOption option) {
        switch (option) {
            case MarkupOption::redact: return redactColor_;
            case MarkupOption::highlight: return highlightColor_;
            case MarkupOption::strikethrough: return strikeColor_;
            case MarkupOption::underline: return underlineColor_;
            default: return QColor(Qt::black);
        }
    });
}

// The one place a picture's sizes are set; the tools' options start over with it.
void StateManager::pictureOpened() {
    // A null picture skips the option resets and the sizes, but observers still get
    // selectedImageChanged.
    const QImage picture = document_.selectedImage();
    if (!picture.isNull()) {
        setCropOption(CropOption::original);
        setFilterOption(FilterOption::original);
        setBackgroundOption(BackgroundOption::gradient1);
        // The size is in device-independent pixels: a 200 x 100 pixel picture at device pixel
        // ratio 2 gives 100 x 50 for both sizes.
        const QSizeF size = picture.deviceIndependentSize();
        setOriginalSize(size);
        setImageSize(size);
    }
    emit selectedImageChanged();
}

template <class T, class Signal>
void StateManager::publish(T& member, const T& value, Signal changed) {
    // Emitted before the store, so a listener on it can still read the old value through the
    // getter.
    emit objectWillChange();
    member = value;
    // Calls the signal through its member pointer, such as &StateManager::cropOptionChanged, once
    // the new value is stored.
    emit(this->*changed)();
}

void StateManager::setCategoryOption(CategoryOption value) { publish(categoryOption_, value, &StateManager::categoryOptionChanged); }
void StateManager::setAnnotateOption(MarkupOption value) { publish(annotateOption_, value, &StateManager::annotateOptionChanged); }
void StateManager::setDrawOption(BrushToolOption value) { publish(drawOption_, value, &StateManager::drawOptionChanged); }
void StateManager::setFilterOption(FilterOption value) { publish(filterOption_, value, &StateManager::filterOptionChanged); }
void StateManager::setCropOption(CropOption value) { publish(cropOption_, value, &StateManager::cropOptionChanged); }
void StateManager::setBackgroundOption(BackgroundOption value) { publish(backgroundOption_, value, &StateManager::backgroundOptionChanged); }
void StateManager::setDeviceFrameOption(DeviceFrameOption value) { publish(deviceFrameOption_, value, &StateManager::deviceFrameOptionChanged); }
void StateManager::setScanOption(ScanOption value) { publish(scanOption_, value, &StateManager::scanOptionChanged); }
void StateManager::setOriginalSize(const QSizeF& value) { publish(originalSize_, value, &StateManager::originalSizeChanged); }
void StateManager::setImageSize(const QSizeF& value) { publish(imageSize_, value, &StateManager::imageSizeChanged); }
void StateManager::setShowBoundingBox(bool value) {
    // When the document's flag differs, the document changes it and its boxesChanged reaches
    // observers through the binding in bindDocument. The two emits below serve the equal case, so
    // writing the current value still signals like any other setter.
    if (document_.boxesShown() != value) return document_.setBoxesShown(value);  // signals through the binding
    emit objectWillChange();
    emit showBoundingBoxChanged();
}
void StateManager::setDetectStrategy(DetectStrategy value) { publish(detectStrategy_, value, &StateManager::detectStrategyChanged); }
void StateManager::setDetectLanguages(const std::vector<DetectLanguage>& value) { publish(detectLanguages_, value, &StateManager::detectLanguagesChanged); }
void StateManager::setRedactColor(const QColor& value) { publish(redactColor_, value, &StateManager::redactColorChanged); }
void StateManager::setHighlightColor(const QColor& value) { publish(highlightColor_, value, &StateManager::highlightColorChanged); }
void StateManager::setStrikeColor(const QColor& value) { publish(strikeColor_, value, &StateManager::strikeColorChanged); }
void StateManager::setUnderlineColor(const QColor& value) { publish(underlineColor_, value, &StateManager::underlineColorChanged); }
void StateManager::setBrushToolColor(const QColor& value) { publish(brushToolColor_, value, &StateManager::brushToolColorChanged); }
void StateManager::setScanText(const QString& value) { publish(scanText_, value, &StateManager::scanTextChanged); }
void StateManager::setImageHeight(qreal value) { publish(imageHeight_, value, &StateManager::imageHeightChanged); }
void StateManager::setShowMessagePopup(bool value) { publish(showMessagePopup_, value, &StateManager::showMessagePopupChanged); }
void StateManager::setPopupMessage(const PopupMessage& value) { publish(popupMessage_, value, &StateManager::popupMessageChanged); }
void StateManager::setShowMailView(bool value) { publish(showMailView_, value, &StateManager::showMailViewChanged); }

}  // namespace lumaveil
