#pragma once

#include "editor/AssetColors.h"

namespace lumaveil {

// Rows of the settings screen and its pages sit on "SecondaryColor" brightened by 0.05; computed on
// each call so it follows the asset colour.
inline quaystone::Color settingsRowBackground() {
    return AssetColors::secondary().brightened(0.05);
}

}  // namespace lumaveil
