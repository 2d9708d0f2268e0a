#pragma once

#include <QIODevice>
#include <QString>

#include <memory>
#include <unordered_set>

namespace platform {

// The characters a Tesseract model's network can write, from the character set stored in its model
// file. It tells the forms of a script the model's language uses: the Japanese model writes "着" and
// "東" but not the simplified "东" or the traditional "錄", a character the neural reader, a Chinese
// model, gives in a form of its own.
class ModelAlphabet {
public:
    // The characters of `chars`.
    explicit ModelAlphabet(const QString& chars = {}) {
        for (const uint c : chars.toUcs4()) chars_.insert(char32_t(c));
    }

    // From a model file; empty when it holds no network character set or is no model file.
    static ModelAlphabet read(QIODevice& file);
    // The installed model's (see recognitionDataFolder), read once and kept; empty when not installed.
    static std::shared_ptr<const ModelAlphabet> of(const QString& model);

    bool empty() const { return chars_.empty(); }
    bool writes(char32_t c) const { return chars_.count(c) > 0; }

private:
    std::unordered_set<char32_t> chars_;
};

}  // namespace platform
