#pragma once

namespace platform::HanForms {

// A Chinese character's traditional form, or the character itself where it has none of its own
// ("帐" gives "帳", "台" and "帳" give themselves).
char32_t traditionalOf(char32_t c);
// A Chinese character's simplified form, or the character itself ("帳" gives "帐").
char32_t simplifiedOf(char32_t c);
// Whether `c` is a simplified form written otherwise in traditional text (and mostly in Japanese):
// "帐", "鹰", "职".
bool isSimplifiedForm(char32_t c);
// Whether `traditional` is the traditional form of `simplified`, the two differing ("帳", "帐").
bool isTraditionalFormOf(char32_t traditional, char32_t simplified);

}  // namespace platform::HanForms
