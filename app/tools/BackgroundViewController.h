#pragma once

#include "ToolController.h"

#include <QColor>
#include <QSize>
#include <QSizeF>

#include <functional>

namespace lumaveil {

// The background tool: the picture, reduced in height and given a soft drop shadow, in front of a
// full-view gradient chosen by backgroundOption. No host offers it yet; whoever makes it hands it the
// picture with setBackgroundImage() before the delayed set-up runs. The two views stay separate: the
// gradient is never merged into the picture, and only the picture is shared.
class BackgroundViewController : public ToolController {
    Q_OBJECT
public:
    static constexpr double setUpDelay = 1.0;           // seconds after the view loads
    static constexpr double pictureHeightFactor = 0.7;  // the picture's frame is this much lower
    static inline const QColor shadowColour{0, 0, 0, 128};
    static constexpr double shadowRadius = 5;
    static inline const QSizeF shadowOffset{2, 2};  // y up: right and up

    // Where the gradients come from: the named picture at a size in pixels, null when there is none.
    using GradientSource = std::function<QImage(const QString& name, const QSize& pixelSize)>;

    explicit BackgroundViewController(StateManager& state, const AppServices& services,
                                      QWidget* parent = nullptr);
    ~BackgroundViewController() override;

    // Keeps and shows the picture as the original and starts the history at it.
    void setBackgroundImage(const QImage& image);

    platform::ImageView* backgroundImageView() const { return backgroundImageView_; }
    bool isLaidOut() const { return laidOut_; }

    void addBackground();

    // The picture over its shadow, or a null image when the shadow filter is missing or cannot render.
    static QImage applyShadow(const QImage& image, const QColor& colour, double radius, const QSizeF& offset);

    // Test seam; an empty source restores the app's gradients.
    void setGradientSource(GradientSource source);

protected:
    void viewDidLoad() override;
    void handleToolCommand(ToolCommand command, const platform::Notification& notification) override;

private:
    void layoutBackgroundViews();
    QImage gradient(const QString& name, const QSize& pixelSize) const;

    platform::ImageView* backgroundImageView_ = nullptr;
    GradientSource gradientSource_;
    bool laidOut_ = false;
};

}  // namespace lumaveil
