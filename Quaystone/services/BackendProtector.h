#pragma once

#include <QString>

namespace quaystone {

// One-off request tokens: the moment of creation wrapped between two random-looking runs, for a
// server that checks the moment. This is no authentication: anyone can make a valid token; it only
// stamps a request with its time.
//
// Layout, without separators: the first runLength characters of the Base64 of a fresh upper-case
// hyphenated UUID; the Base64 of the time since 1970 in milliseconds, written in plain fixed notation
// with the fewest digits that read back exactly and ".0" after a whole count; another such run. The
// run length and the unit are shared with the server.
class BackendProtector {
public:
    BackendProtector() = delete;

    static constexpr int runLength = 12;
    static constexpr double stampUnitsPerSecond = 1000.0;  // milliseconds

    static QString requestToken();
    // The same for a given moment, in seconds since 1970.
    static QString requestToken(double secondsSince1970);

    // The fixed-notation text of the stamp ("1734140000123.0", "0.5").
    static QString stampText(double unitsSince1970);
};

}  // namespace quaystone
