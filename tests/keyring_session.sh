#!/bin/sh
# Runs the keyring cases of the unit suite for real: a session bus of their own with an unlocked
# keyring in a private home folder, so the user's own keyring is never created, read or unlocked,
# and no display is there to ask for a password.
#   keyring_session.sh DBUS_RUN_SESSION GNOME_KEYRING_DAEMON TEST_PROGRAM
set -eu
dbus_run_session=$1
keyring_daemon=$2
program=$3

home=$(mktemp -d "${TMPDIR:-/tmp}/erp-keyring.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/state" "$home/runtime"
chmod 700 "$home" "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK

status=0
"$dbus_run_session" -- sh -c '
    echo | "$1" --unlock --components=secrets >/dev/null 2>&1 || exit 1
    ERP_KEYRING_SESSION=1 ERP_KEYRING_HOME="$HOME" "$2" --gtest_filter="KeyringProtectorTest.*"
' keyring-session "$keyring_daemon" "$program" || status=$?
exit "$status"
