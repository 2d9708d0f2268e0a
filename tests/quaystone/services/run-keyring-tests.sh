#!/bin/sh
# Runs the Secret Service tests of the given test program twice: once against a throwaway keyring on a
# private session bus, once with the session bus pointing at nothing. Never touches the user's keyring.
set -eu
program=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for dir in home runtime data config cache; do mkdir -m 700 "$work/$dir"; done
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=offscreen OMP_THREAD_LIMIT=1
unset DISPLAY WAYLAND_DISPLAY

# An empty password leaves the keyring locked (unlocking would then need a prompt), so use a random one.
password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
LUMAVEIL_KEYRING_TESTS=session PASSWORD="$password" dbus-run-session -- sh -c '
    printf %s "$PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    unset PASSWORD
    exec "$0" --gtest_filter="KeychainOnSecretService.*"' "$program"

# A keyring the test locks itself; it can't be unlocked again without a prompt, so it gets a bus of its own.
LUMAVEIL_KEYRING_TESTS=locked PASSWORD="$password" dbus-run-session -- sh -c '
    printf %s "$PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    unset PASSWORD
    exec "$0" --gtest_filter="KeychainOnALockedKeyring.*"' "$program"

# Without a bus; with DISPLAY unset gdbus cannot start one through X11 either.
LUMAVEIL_KEYRING_TESTS=nobus DBUS_SESSION_BUS_ADDRESS="unix:path=$work/none" \
    "$program" --gtest_filter="KeychainWithoutBus.*"
