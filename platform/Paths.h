#pragma once

#include <QString>

#include <optional>

namespace platform {

// The folders the app owns, after the XDG base directories. Each can be overridden (tests), and an
// override of "unavailable" makes the location missing, as a sandbox without a documents folder would.
// App-group containers sit side by side in one folder, so the app and its helper programs find the same
// container for the same group identifier.
class Paths {
public:
    // AppGroup is the app's own group container; AppGroups the folder that holds every container.
    enum class Location { Documents, AppGroup, Caches, Config, Runtime, ApplicationSupport, AppGroups };

    // The folder, or nothing when it is unavailable. Not created here.
    static std::optional<QString> location(Location location);

    static std::optional<QString> documentsDir() { return location(Location::Documents); }
    static std::optional<QString> appGroupDir() { return location(Location::AppGroup); }
    static std::optional<QString> cachesDir() { return location(Location::Caches); }
    static std::optional<QString> configDir() { return location(Location::Config); }
    static std::optional<QString> runtimeDir() { return location(Location::Runtime); }
    static std::optional<QString> applicationSupportDir() { return location(Location::ApplicationSupport); }

    // The app's identifier, which names its folders in shared places (the app's identity's unless set).
    static QString appIdentifier();
    static void setAppIdentifier(const QString& identifier);
    // The app's own group: "group." followed by the app's identifier.
    static QString appGroupIdentifier();

    // The container of a group, or nothing when the identifier is not a plain file name
    // ([A-Za-z0-9._-], not "." or "..") or the containers' folder is unavailable. Not created here;
    // whoever makes it makes it user-only.
    static std::optional<QString> appGroupContainer(const QString& identifier);
    static bool isSafeGroupIdentifier(const QString& identifier);

    // Every location becomes a subfolder of `root` (tests); an empty root clears all overrides.
    static void overrideRoot(const QString& root);
    static void overrideLocation(Location location, const QString& path);
    static void makeUnavailable(Location location);
    static void clearOverrides();

    // Creates `path` and its parents, readable by the user only where it is new.
    static bool ensurePrivateDir(const QString& path);
};

}  // namespace platform
