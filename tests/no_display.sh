#!/usr/bin/env bash
# Without a reachable display the game says so in one sentence and exits 1.
set -u
program=$1
want='Brikolo: keine grafische Anzeige gefunden (X11 oder Wayland).'
status=0

check() {
  local what=$1
  shift
  local err rc
  # The bound only keeps a hanging program from hanging the test.
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM "$@" timeout 60 "$program" 2>&1 >/dev/null)
  rc=$?
  if [[ $rc -ne 1 || $err != "$want" ]]; then
    echo "FAIL $what: status $rc, standard error: $err"
    status=1
  else
    echo "ok   $what"
  fi
}

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
check "no display named" XDG_RUNTIME_DIR="$runtime"
check "X display where nothing listens" XDG_RUNTIME_DIR="$runtime" DISPLAY=:4711
check "X display on a host where nothing listens" XDG_RUNTIME_DIR="$runtime" DISPLAY=127.0.0.1:4711
check "Wayland socket that does not exist" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-4711 QT_QPA_PLATFORM=wayland
check "malformed display name" XDG_RUNTIME_DIR="$runtime" DISPLAY=nonsense

# A stopped X server still has connections accepted for it, and never answers.
source "$(dirname "$0")/private_x.sh"
start_private_x "$runtime"
kill -STOP "$private_x_pid"
check "X display that accepts and never answers" XDG_RUNTIME_DIR="$runtime" DISPLAY="$DISPLAY"
kill -CONT "$private_x_pid"
kill "$private_x_pid"
wait "$private_x_pid"
exit $status
