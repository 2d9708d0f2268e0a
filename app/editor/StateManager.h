#pragma once

#include "DetectionSettings.h"
#include "EditorDocument.h"
#include "Options.h"
#include "PopupMessage.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <vector>

namespace lumaveil {

// The one observable editor state. Every write, equal values included, emits objectWillChange()
// before the value is stored and the property's own signal after. Main thread only.
// Images: a null QImage means "no image". The picture being edited, its history and the boxes overlay
// live in the document; imagesCount, showBoundingBox, selectedImage and currentImage are its values under
// their usual names, read here and changed through the document's verbs. A picture the document opens
// sets the original and image size and starts the crop, filter and background options over. The
// document's markups draw in the colours kept here, and its messages show in the popup.
class StateManager : public QObject {
    Q_OBJECT
public:
    // A fresh state with the defaults; the app makes one at its start and hands it down.
    StateManager();

    EditorDocument& document() { return document_; }
    UndoHistory& history() { return document_.history(); }
    CategoryOption categoryOption() const { return categoryOption_; }
    void setCategoryOption(CategoryOption value);
    MarkupOption annotateOption() const { return annotateOption_; }
    void setAnnotateOption(MarkupOption value);
    BrushToolOption drawOption() const { return drawOption_; }
    void setDrawOption(BrushToolOption value);
    FilterOption filterOption() const { return filterOption_; }
    void setFilterOption(FilterOption value);
    CropOption cropOption() const { return cropOption_; }
    void setCropOption(CropOption value);
    BackgroundOption backgroundOption() const { return backgroundOption_; }
    void setBackgroundOption(BackgroundOption value);
    DeviceFrameOption deviceFrameOption() const { return deviceFrameOption_; }
    void setDeviceFrameOption(DeviceFrameOption value);
    ScanOption scanOption() const { return scanOption_; }
    void setScanOption(ScanOption value);
    QSizeF originalSize() const { return originalSize_; }
    void setOriginalSize(const QSizeF& value);
    QSizeF imageSize() const { return imageSize_; }
    void setImageSize(const QSizeF& value);
    bool showBoundingBox() const { return document_.boxesShown(); }
    void setShowBoundingBox(bool value);
    DetectStrategy detectStrategy() const { return detectStrategy_; }
    void setDetectStrategy(DetectStrategy value);
    std::vector<DetectLanguage> detectLanguages() const { return detectLanguages_; }
    void setDetectLanguages(const std::vector<DetectLanguage>& value);
    QColor redactColor() const { return redactColor_; }
    void setRedactColor(const QColor& value);
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& value);
    QColor strikeColor() const { return strikeColor_; }
    void setStrikeColor(const QColor& value);
    QColor underlineColor() const { return underlineColor_; }
    void setUnderlineColor(const QColor& value);
    QColor brushToolColor() const { return brushToolColor_; }
    void setBrushToolColor(const QColor& value);
    QString scanText() const { return scanText_; }
    void setScanText(const QString& value);
    // The document's opened picture and the image on screen under their usual names.
    QImage selectedImage() const { return document_.selectedImage(); }
    QImage currentImage() const { return document_.currentImage(); }
    // The steps the undo button offers, as the document last published them.
    int imagesCount() const { return imagesCount_; }
    qreal imageHeight() const { return imageHeight_; }
    void setImageHeight(qreal value);
    bool showMessagePopup() const { return showMessagePopup_; }
    void setShowMessagePopup(bool value);
    PopupMessage popupMessage() const { return popupMessage_; }
    void setPopupMessage(const PopupMessage& value);
    bool showMailView() const { return showMailView_; }
    void setShowMailView(bool value);

signals:
    void objectWillChange();
    void categoryOptionChanged();
    void annotateOptionChanged();
    void drawOptionChanged();
    void filterOptionChanged();
    void cropOptionChanged();
    void backgroundOptionChanged();
    void deviceFrameOptionChanged();
    void scanOptionChanged();
    void originalSizeChanged();
    void imageSizeChanged();
    void showBoundingBoxChanged();
    void detectStrategyChanged();
    void detectLanguagesChanged();
    void redactColorChanged();
    void highlightColorChanged();
    void strikeColorChanged();
    void underlineColorChanged();
    void brushToolColorChanged();
    void scanTextChanged();
    void selectedImageChanged();
    void currentImageChanged();
    void imagesCountChanged();
    void imageHeightChanged();
    void showMessagePopupChanged();
    void popupMessageChanged();
    void showMailViewChanged();

private:
    template <class T, class Signal>
    void publish(T& member, const T& value, Signal changed);
    void bindDocument();
    void pictureOpened();

    EditorDocument document_;
    CategoryOption categoryOption_;
    MarkupOption annotateOption_;
    BrushToolOption drawOption_;
    FilterOption filterOption_;
    CropOption cropOption_;
    BackgroundOption backgroundOption_;
    DeviceFrameOption deviceFrameOption_;
    ScanOption scanOption_;
    QSizeF originalSize_;
    QSizeF imageSize_;
    DetectStrategy detectStrategy_;
    std::vector<DetectLanguage> detectLanguages_;
    QColor redactColor_;
    QColor highlightColor_;
    QColor strikeColor_;
    QColor underlineColor_;
    QColor brushToolColor_;
    QString scanText_;
    int imagesCount_;
    qreal imageHeight_;
    bool showMessagePopup_;
    PopupMessage popupMessage_;
    bool showMailView_;
};

}  // namespace lumaveil
