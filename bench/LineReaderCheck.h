#pragma once

#include "platform/TextRecognizer.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

// Figures from Tesseract alone are not the recogniser's: a recognition bench stops, loudly, on a
// screen the line reader read nothing of (its worker missing or dead).
inline void requireLineReader(const char* bench, const platform::TextRecognizer::Result& result) {
    if (result.lineReaderFailure.isEmpty()) return;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: stopped, %s: these figures would be Tesseract's alone\n", bench,
                 qPrintable(result.lineReaderFailure));
    std::exit(2);
}

}  // namespace bench
