#pragma once

#include <QString>

#include <optional>

namespace platform {

// The folders the app owns, after the XDG base directories. Each can be overridden (tests), and an
// override of "unavailable" makes the location missing, as a sandbox without a documents folder would.
class Paths {
public:
    enum class Location { Documents, AppGroup, Caches, Config, Runtime };

    // The folder, or nothing when it is unavailable. Not created here.
    static std::optional<QString> location(Location location);

    static std::optional<QString> documentsDir() { return location(Location::Documents); }
    static std::optional<QString> appGroupDir() { return location(Location::AppGroup); }
    static std::optional<QString> cachesDir() { return location(Location::Caches); }
    static std::optional<QString> configDir() { return location(Location::Config); }
    static std::optional<QString> runtimeDir() { return location(Location::Runtime); }

    // Every location becomes a subfolder of `root` (tests); an empty root clears all overrides.
    static void overrideRoot(const QString& root);
    static void overrideLocation(Location location, const QString& path);
    static void makeUnavailable(Location location);
    static void clearOverrides();

    // Creates `path` and its parents, readable by the user only where it is new.
    static bool ensurePrivateDir(const QString& path);
};

}  // namespace platform
