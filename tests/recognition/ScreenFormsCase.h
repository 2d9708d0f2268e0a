#pragma once

// A row of the screen's forms: the neural reading of a CJK line, Tesseract's in the screen's language,
// and what the neural reading becomes. ScreenFormsTest holds the test; each writing's test file holds
// its rows.
#include "recognition/RecognitionModels.h"

#include <QString>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace screenforms {

struct FormsCase {
    const char* name;
    platform::ModelFamily family;
    QString neural, other, expected;
    double neuralProbability = 0.95;  // of every neural character (0..1)
    double otherConfidence = 90;      // of every word of Tesseract's reading (0..100)
};

class ScreenFormsTest : public testing::TestWithParam<FormsCase> {};

// A case's name as a test name: letters and digits, the rest underscores.
inline std::string testName(std::string name) {
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

}  // namespace screenforms
