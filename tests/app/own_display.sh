#!/bin/sh
# Runs a command under a virtual display of its own:
#   own_display.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]
# Xvfb picks a free display number itself (-displayfd) and takes it under its
# lock, so runs started at the same moment never pick the same one, as
# `xvfb-run -a` can (it looks for a free number, then starts the server on it).
# Only holders of the display's cookie may connect, as with xvfb-run.
# -noreset: a helper (xdotool) that connects and leaves before the window's
# first connection would otherwise make the server reset, and a client
# connecting during the reset is refused.
# Exits with the command's status, or 127 when no display starts.
set -u
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 127
xpid=
finish() {
    if [ -n "$xpid" ]; then
        kill "$xpid" 2>/dev/null
        wait "$xpid" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' HUP INT TERM

cookie=$(mcookie)
# The server takes every cookie in its file whatever display it is filed under;
# the clients' entry is filed under the display's number once it is known.
xauth -q -f "$dir/auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null || exit 127
mkfifo "$dir/number" || exit 127
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$dir/auth" 3>"$dir/number" >"$dir/xvfb.txt" 2>&1 &
xpid=$!
# The number comes once the server takes connections; nothing comes when it fails.
read -r number <"$dir/number"
case "${number:-}" in
'' | *[!0-9]*)
    echo "own_display.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.txt" >&2
    exit 127
    ;;
esac
xauth -q -f "$dir/auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" || exit 127
DISPLAY=":$number" XAUTHORITY="$dir/auth" "$@"
