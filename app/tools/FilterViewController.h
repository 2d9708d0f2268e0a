#pragma once

#include "ToolController.h"

#include <QThreadPool>

namespace lumaveil {

// The filter tool: each "Filter" previews StateManager::filterOption over the original image (previews never
// stack and never touch the history); "ApplyFilter" commits the shown preview; "Save" shares it.
class FilterViewController : public ToolController {
    Q_OBJECT
public:
    // Above this many pixels a filter takes longer than a frame, so the preview runs on a worker thread.
    static constexpr qint64 backgroundPreviewPixels = 1'000'000;

    explicit FilterViewController(StateManager& state, const AppServices& services,
                                  QWidget* parent = nullptr);

    void setFilterImage(const QImage& image);
    void filter();
    void applyFilter();

    // The workers of the background previews; tests wait on it.
    static QThreadPool& previewPool();
    bool previewPending() const { return pendingPreview_ != 0; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override { layoutImageView(); }
    void handleToolCommand(ToolCommand command, const platform::Notification& notification) override;

private:
    void layoutImageView();
    void showPreview(const QImage& result);

    // Each choice gets a number; a result is shown only while its number is the newest.
    quint64 previewSequence_ = 0;
    quint64 pendingPreview_ = 0;
};

}  // namespace lumaveil
