#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// One plain line on standard output, as the app's log is read by people and tests alike. Lines
// starting "DEBUG:" are written only while debugLinesShown(); a capture records every line.
void consoleLine(const QString& line);

// Whether the logging rules enable "<name>.debug" (the app identity's name) at debug level; off by default.
bool debugLinesShown();

// The shortest decimal text that reads back to exactly `value`, always with a fraction part
// ("40.0", "1700000000.25"); never in exponent form.
QString shortestDouble(double value);

// Records every console line while alive (tests), shown or not.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QStringList lines() const;
    bool contains(const QString& fragment) const;

private:
    friend void consoleLine(const QString& line);
    QStringList lines_;
    ConsoleCapture* previous_;
};

}  // namespace platform
