/*
 * Keeps a single compile-time table of 35 system colours, each row holding its enum value, its
 * name and separate light and dark RGBA values, and answers every lookup by indexing that table
 * with the enum value itself. A compile-time check walks the rows and fails the build unless each
 * row sits at the index of its own enumerator, so adding or reordering a SystemColor needs the
 * same change here. name() and lightColor() both go through value(): one wraps the row's name as a
 * QString, the other turns the light channels into a QColor with opacity scaled to 0–255.
 */
#include "SystemColors.h"

#include <cmath>

namespace platform::SystemColors {

namespace {
using C = SystemColor;
// clang-format off
constexpr std::array<SystemColorValue, systemColorCount> kTable{{
    {C::separator,                        "separator",                        {60, 60, 67, 0.29},   {84, 84, 88, 0.6}},
    {C::lightText,                        "lightText",                        {255, 255, 255, 0.6}, {255, 255, 255, 0.6}},
    {C::darkText,                         "darkText",                         {0, 0, 0, 1.0},       {0, 0, 0, 1.0}},
    {C::placeholderText,                  "placeholderText",                  {60, 60, 67, 0.3},    {235, 235, 245, 0.3}},
    {C::label,                            "label",                            {0, 0, 0, 1.0},       {255, 255, 255, 1.0}},
    {C::secondaryLabel,                   "secondaryLabel",                   {60, 60, 67, 0.6},    {235, 235, 245, 0.6}},
    {C::tertiaryLabel,                    "tertiaryLabel",                    {60, 60, 67, 0.3},    {235, 235, 245, 0.3}},
    {C::quaternaryLabel,                  "quaternaryLabel",                  {60, 60, 67, 0.18},   {235, 235, 245, 0.16}},
    {C::systemBackground,                 "systemBackground",                 {255, 255, 255, 1.0}, {0, 0, 0, 1.0}},
    {C::secondarySystemBackground,        "secondarySystemBackground",        {242, 242, 247, 1.0}, {28, 28, 30, 1.0}},
    {C::tertiarySystemBackground,         "tertiarySystemBackground",         {255, 255, 255, 1.0}, {44, 44, 46, 1.0}},
    {C::systemFill,                       "systemFill",                       {120, 120, 128, 0.2}, {120, 120, 128, 0.36}},
    {C::secondarySystemFill,              "secondarySystemFill",              {120, 120, 128, 0.16},{120, 120, 128, 0.32}},
    {C::tertiarySystemFill,               "tertiarySystemFill",               {118, 118, 128, 0.12},{118, 118, 128, 0.24}},
    {C::quaternarySystemFill,             "quaternarySystemFill",             {116, 116, 128, 0.08},{118, 118, 128, 0.18}},
    {C::systemGroupedBackground,          "systemGroupedBackground",          {242, 242, 247, 1.0}, {0, 0, 0, 1.0}},
    {C::secondarySystemGroupedBackground, "secondarySystemGroupedBackground", {255, 255, 255, 1.0}, {28, 28, 30, 1.0}},
    {C::tertiarySystemGroupedBackground,  "tertiarySystemGroupedBackground",  {242, 242, 247, 1.0}, {44, 44, 46, 1.0}},
    {C::systemGray,                       "systemGray",                       {142, 142, 147, 1.0}, {142, 142, 147, 1.0}},
    {C::systemGray2,                      "systemGray2",                      {174, 174, 178, 1.0}, {99, 99, 102, 1.0}},
    {C::systemGray3,                      "systemGray3",                      {199, 199, 204, 1.0}, {72, 72, 74, 1.0}},
    {C::systemGray4,                      "systemGray4",                      {209, 209, 214, 1.0}, {58, 58, 60, 1.0}},
    {C::systemGray5,                      "systemGray5",                      {229, 229, 234, 1.0}, {44, 44, 46, 1.0}},
    {C::systemGray6,                      "systemGray6",                      {242, 242, 247, 1.0}, {28, 28, 30, 1.0}},
    {C::opaqueSeparator,                  "opaqueSeparator",                  {198, 198, 200, 1.0}, {56, 56, 58, 1.0}},
    {C::link,                             "link",                             {0, 122, 255, 1.0},   {9, 132, 255, 1.0}},
    {C::systemBlue,                       "systemBlue",                       {0, 122, 255, 1.0},   {10, 132, 255, 1.0}},
    {C::systemPurple,                     "systemPurple",                     {175, 82, 222, 1.0},  {191, 90, 242, 1.0}},
    {C::systemGreen,                      "systemGreen",                      {52, 199, 89, 1.0},   {48, 209, 88, 1.0}},
    {C::systemYellow,                     "systemYellow",                     {255, 204, 0, 1.0},   {255, 214, 10, 1.0}},
    {C::systemOrange,                     "systemOrange",                     {255, 149, 0, 1.0},   {255, 159, 10, 1.0}},
    {C::systemPink,                       "systemPink",                       {255, 45, 85, 1.0},   {255, 55, 95, 1.0}},
    {C::systemRed,                        "systemRed",                        {255, 59, 48, 1.0},   {255, 69, 58, 1.0}},
    {C::systemTeal,                       "systemTeal",                       {48, 176, 199, 1.0},  {64, 200, 224, 1.0}},
    {C::systemIndigo,                     "systemIndigo",                     {88, 86, 214, 1.0},   {94, 92, 230, 1.0}},
}};
// clang-format on

constexpr bool tableFollowsEnumOrder() {
    // Each row's stored colour must equal its position. A missing, duplicated or swapped row makes
    // some i find another enum value. A short initialiser leaves trailing rows value-initialised
    // with colour 0, which fails at i = 1 or later.
    for (int i = 0; i < systemColorCount; ++i)
        if (static_cast<int>(kTable[static_cast<std::size_t>(i)].color) != i) return false;
    return true;
}
// A mismatch becomes a compile error instead of value() silently returning another colour's row.
static_assert(tableFollowsEnumOrder(), "value() indexes the table by enum value");
}  // namespace

// Gives callers the rows in enum order, for example to build their own colour objects from both
// appearances. The reference points at a static constexpr array, so it stays valid for the whole
// program.
const std::array<SystemColorValue, systemColorCount>& table() {
    return kTable;
}

const SystemColorValue& value(SystemColor color) {
    // This is a direct index with no search and no range check, so callers must pass one of the
    // declared enumerators. The static_assert above is what makes the row found here the right
    // one.
    return kTable[static_cast<std::size_t>(color)];
}

QString name(SystemColor color) {
    // The table's names are plain ASCII literals, so reading them as Latin-1 gives the same text.
    return QString::fromLatin1(value(color).name);
}

QColor lightColor(SystemColor color) {
    const SystemColorRgba& c = value(color).light;
    // Opacity 0–1 becomes QColor's 0–255 alpha with rounding. For example, secondaryLabel's 0.6
    // gives 153, and separator's 0.29 gives 73.95, which rounds to 74. Only the light half of the
    // row is read here.
    return QColor(c.red, c.green, c.blue, static_cast<int>(std::lround(c.alpha * 255.0)));
}

}  // namespace platform::SystemColors
