#pragma once

#include "Config.h"
#include "V0OnboardView.h"

namespace quaystone {

// A configured page: its image, its title capitalised word by word, its subtitle.
class V0OnboardView::PageView : public QWidget {
public:
    explicit PageView(Config::Onboard::Page data, QWidget* parent = nullptr);

    const Config::Onboard::Page& data() const { return data_; }
    // The first letter of each word upper case, the rest lower case; words part at white space.
    static QString capitalized(const QString& text);

private:
    Config::Onboard::Page data_;
};

}  // namespace quaystone
