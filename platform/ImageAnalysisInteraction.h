#pragma once

#include <QFlags>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include "MachineReadableCode.h"
#include "ZoomableImageView.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// What an image offers beyond the tools: the whole transcript of its text and the codes in it.
struct ImageAnalysis {
    QString transcript;
    std::vector<MachineReadableCode> codes;
};

// Live text over an image view. It asks its delegate on every single tap whether it may begin there,
// with the point in the image view's unzoomed coordinates and the interaction types of the tap.
// Selecting and copying text happens in its supplementary interface: a panel the user opens.
class ImageAnalysisInteraction : public QObject {
    Q_OBJECT
public:
    enum class InteractionType {
        automatic = 0x1,
        textSelection = 0x2,
        dataDetectors = 0x4,
        imageSubject = 0x8,
        visualLookUp = 0x10,
    };
    Q_DECLARE_FLAGS(InteractionTypes, InteractionType)

    using Delegate = std::function<bool(QPointF point, InteractionTypes types)>;

    explicit ImageAnalysisInteraction(QObject* parent = nullptr);

    void attach(ZoomableImageView* view);
    ZoomableImageView* view() const { return view_; }

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    void setAnalysis(const ImageAnalysis& analysis);
    const ImageAnalysis& analysis() const { return analysis_; }
    bool hasAnalysis() const { return hasAnalysis_; }

    void setPreferredInteractionTypes(InteractionTypes types) { preferred_ = types; }
    InteractionTypes preferredInteractionTypes() const { return preferred_; }

    void setSupplementaryInterfaceHidden(bool hidden);
    bool isSupplementaryInterfaceHidden() const { return supplementaryHidden_; }

    // The types a tap reports: the preferred ones unless a test sets others.
    void setTapInteractionTypesForTesting(InteractionTypes types) { tapTypes_ = types; }

    // Delivers a tap as the view would; returns the delegate's answer.
    bool tap(QPointF point);

signals:
    void analysisChanged();
    void supplementaryInterfaceHiddenChanged(bool hidden);
    // The delegate let the interaction begin at a point.
    void began(QPointF point);

private:
    QPointer<ZoomableImageView> view_;
    Delegate delegate_;
    ImageAnalysis analysis_;
    bool hasAnalysis_ = false;
    InteractionTypes preferred_ = InteractionType::automatic;
    std::optional<InteractionTypes> tapTypes_;
    bool supplementaryHidden_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImageAnalysisInteraction::InteractionTypes)

}  // namespace platform
