/*
 * Taps arrive from the attached view or straight through tap(); only those the delegate allows
 * emit began, and the setters emit change signals for the analysis and the panel.
 */
#include "ImageAnalysisInteraction.h"

#include "ZoomableImageView.h"

namespace platform {

ImageAnalysisInteraction::ImageAnalysisInteraction(QObject* parent) : QObject(parent) {}

void ImageAnalysisInteraction::attach(ZoomableImageView* view) {
    // Drops the old view's connections to this object first, so a re-attach never delivers one tap
    // twice.
    if (view_) disconnect(view_, nullptr, this, nullptr);
    view_ = view;
    if (view_) connect(view_, &ZoomableImageView::tapped, this, [this](QPointF point) { tap(point); });
}

void ImageAnalysisInteraction::setAnalysis(const ImageAnalysis& analysis) {
    analysis_ = analysis;
    hasAnalysis_ = true;
    emit analysisChanged();
}

void ImageAnalysisInteraction::setSupplementaryInterfaceHidden(bool hidden) {
    if (supplementaryHidden_ == hidden) return;
    supplementaryHidden_ = hidden;
    emit supplementaryInterfaceHiddenChanged(hidden);
}

bool ImageAnalysisInteraction::tap(QPointF point) {
    const InteractionTypes types = tapTypes_.value_or(preferred_);
    // With no delegate set, every tap begins.
    const bool begin = delegate_ ? delegate_(point, types) : true;
    if (begin) emit began(point);
    return begin;
}

}  // namespace platform
