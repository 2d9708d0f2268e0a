#pragma once
// The sanitizers' settings for a program built with LUMAVEIL_SANITIZE, read by their runtimes at start-up.
// Include in exactly one source file of each program (the one with main); without sanitizers it is empty.

#if defined(__SANITIZE_ADDRESS__)
extern "C" {

// Stack traces for undefined behaviour; leaks are checked at exit.
const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Libraries that keep caches for the process's lifetime (fonts, Qt's plugins and its event dispatcher,
// D-Bus, Tesseract's and OpenMP's globals); leaks are reported against our code only.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libQt6Core\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Widgets\n"
           "leak:libQt6DBus\n"
           "leak:libQt6Svg\n"
           "leak:libdbus-1\n"
           "leak:libglib-2.0\n"
           "leak:libtesseract\n"
           "leak:libgomp\n";
}

}  // extern "C"
#endif
