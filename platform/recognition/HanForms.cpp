#include "HanForms.h"

#include "recognition/Scripts.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace platform::HanForms {
namespace {
// ICU's own tables of the two writings; a transliterator is not to be used by two threads at once.
class Converter {
public:
    explicit Converter(const char* id) {
        UErrorCode status = U_ZERO_ERROR;
        transliterator_.reset(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
        if (U_FAILURE(status)) transliterator_.reset();
    }
    char32_t convert(char32_t c) {
        if (!transliterator_) return c;
        icu::UnicodeString text{static_cast<UChar32>(c)};
        {
            std::lock_guard lock(mutex_);
            transliterator_->transliterate(text);
        }
        // A character the tables write as two (none in practice) stays as it was.
        return text.countChar32() == 1 ? char32_t(text.char32At(0)) : c;
    }

private:
    std::mutex mutex_;
    std::unique_ptr<icu::Transliterator> transliterator_;
};
}  // namespace

char32_t traditionalOf(char32_t c) {
    static Converter converter("Hans-Hant");
    return Scripts::isHan(c) ? converter.convert(c) : c;
}

char32_t simplifiedOf(char32_t c) {
    static Converter converter("Hant-Hans");
    return Scripts::isHan(c) ? converter.convert(c) : c;
}

bool isSimplifiedForm(char32_t c) { return traditionalOf(c) != c; }

bool isTraditionalFormOf(char32_t traditional, char32_t simplified) {
    return traditional != simplified && simplifiedOf(traditional) == simplified;
}

}  // namespace platform::HanForms
