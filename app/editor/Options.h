/*
 * Declares each tool's option enum and, through OptionTraits specialisations, the text raw value
 * each case maps to. Parsing and display both rely on these values. The entries of each table
 * follow the enum's declaration order, so firstCase gives the first declared case, and allCases
 * lists the cases in that order. Several raw values differ from their case names or are the shown
 * labels themselves ("Markup", "Strike", "Square", "4:5"). Because parsing is exact and
 * case-sensitive, stored or linked text must match these strings character for character.
 */
#pragma once

#include "OptionTraits.h"

#include <QColor>
#include <QString>

namespace lumaveil {

// The six tools; the raw values are also the category names a shared-image link may carry.
enum class CategoryOption { annotate, draw, filter, crop, frame, scan };

// The eight markups, in dispatch order.
enum class MarkupOption { redact, highlight, strikethrough, underline, blur, pixelate, invert, focus };

// Brush sizes; the titles run one size ahead of the case names.
enum class BrushToolOption { pen, small, medium, large };

enum class FilterOption {
    original, gaussianBlur, noir, fade, instant, mono, sepiaTone, process, tonal, transfer, hexagonal
};

enum class CropOption {
    original, custom, oneOne, fourFive, fiveFour, nineSixteen, sixteenNine, fourThree, threeFour, threeTwo, twoThree
};

enum class BackgroundOption {
    gradient1, gradient2, gradient3, gradient4, gradient5, gradient6, gradient7, gradient8, gradient9, gradient10
};

enum class DeviceFrameOption { iphoneBlack, iphoneWhite, iphoneTitanium, iphoneClassic, ipad };

enum class ScanOption { manual };

// Annotate's raw value is "Markup", not its case name, so fromRawValue("annotate") gives nothing.
// Annotate is the front entry, so firstCase resets the category to it.
template <>
struct OptionTraits<CategoryOption> {
    static constexpr OptionTable<CategoryOption, 6> table{{
        {CategoryOption::annotate, "Markup"},
        {CategoryOption::draw, "draw"},
        {CategoryOption::filter, "filter"},
        {CategoryOption::crop, "crop"},
        {CategoryOption::frame, "frame"},
        {CategoryOption::scan, "scan"},
    }};
};

template <>
struct OptionTraits<MarkupOption> {
    // Strikethrough is stored as "Strike", and the parse is case-sensitive, so "strike" matches no
    // case. Redact, at the front, is the first case.
    static constexpr OptionTable<MarkupOption, 8> table{{
        {MarkupOption::redact, "redact"},
        {MarkupOption::highlight, "highlight"},
        {MarkupOption::strikethrough, "Strike"},
        {MarkupOption::underline, "underline"},
        {MarkupOption::blur, "blur"},
        {MarkupOption::pixelate, "pixelate"},
        {MarkupOption::invert, "invert"},
        {MarkupOption::focus, "focus"},
    }};
};

template <>
struct OptionTraits<BrushToolOption> {
    static constexpr OptionTable<BrushToolOption, 4> table{{
        {BrushToolOption::pen, "Pencil"},
        {BrushToolOption::small, "Medium Stroke"},
        {BrushToolOption::medium, "Big Stroke"},
        {BrushToolOption::large, "Broad Brush"},
    }};
};

template <>
struct OptionTraits<FilterOption> {
    // Original is the front entry, so firstCase resets the filter to no filter.
    static constexpr OptionTable<FilterOption, 11> table{{
        {FilterOption::original, "Original"},
        {FilterOption::gaussianBlur, "Gaussian"},
        {FilterOption::noir, "Noir"},
        {FilterOption::fade, "Fade"},
        {FilterOption::instant, "Instant"},
        {FilterOption::mono, "Mono"},
        {FilterOption::sepiaTone, "Sepia Tone"},
        {FilterOption::process, "Process"},
        {FilterOption::tonal, "Tonal"},
        {FilterOption::transfer, "Transfer"},
        {FilterOption::hexagonal, "Hexagonal"},
    }};
};

template <>
struct OptionTraits<CropOption> {
    // The ratio cases carry their shown labels ("4:5", "16:9"), and oneOne shows as "Square".
    // Original is first.
    static constexpr OptionTable<CropOption, 11> table{{
        {CropOption::original, "Original"},
        {CropOption::custom, "Custom"},
        {CropOption::oneOne, "Square"},
        {CropOption::fourFive, "4:5"},
        {CropOption::fiveFour, "5:4"},
        {CropOption::nineSixteen, "9:16"},
        {CropOption::sixteenNine, "16:9"},
        {CropOption::fourThree, "4:3"},
        {CropOption::threeFour, "3:4"},
        {CropOption::threeTwo, "3:2"},
        {CropOption::twoThree, "2:3"},
    }};
};

template <>
struct OptionTraits<BackgroundOption> {
    // Here each raw value is exactly its case name, so the parse is the name itself.
    static constexpr OptionTable<BackgroundOption, 10> table{{
        {BackgroundOption::gradient1, "gradient1"},
        {BackgroundOption::gradient2, "gradient2"},
        {BackgroundOption::gradient3, "gradient3"},
        {BackgroundOption::gradient4, "gradient4"},
        {BackgroundOption::gradient5, "gradient5"},
        {BackgroundOption::gradient6, "gradient6"},
        {BackgroundOption::gradient7, "gradient7"},
        {BackgroundOption::gradient8, "gradient8"},
        {BackgroundOption::gradient9, "gradient9"},
        {BackgroundOption::gradient10, "gradient10"},
    }};
};

template <>
struct OptionTraits<DeviceFrameOption> {
    static constexpr OptionTable<DeviceFrameOption, 5> table{{
        {DeviceFrameOption::iphoneBlack, "iphoneBlack"},
        {DeviceFrameOption::iphoneWhite, "iphoneWhite"},
        {DeviceFrameOption::iphoneTitanium, "iphoneTitanium"},
        {DeviceFrameOption::iphoneClassic, "iphoneClassic"},
        {DeviceFrameOption::ipad, "ipad"},
    }};
};

template <>
struct OptionTraits<ScanOption> {
    // With a single case, allCases has one entry and firstCase is always manual.
    static constexpr OptionTable<ScanOption, 1> table{{
        {ScanOption::manual, "Tap to copy"},
    }};
};

// The markup's raw value with each word capitalised ("Strike", "Redact").
QString markupOptionTitle(MarkupOption option);
// The option's icon, shared by the markup bar and the onboarding ("ic-redact", ...).
QString markupOptionIconName(MarkupOption option);

// The bezel colour of a device frame, fully opaque.
QColor deviceFrameColor(DeviceFrameOption option);

}  // namespace lumaveil
