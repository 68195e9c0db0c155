# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that run the real program: starts a private Xvfb on a
# display number it picks itself and exports DISPLAY; the server's process id
# is left in private_x_pid. When no display appears, the server is ended and
# the calling script stops with a message and the server's own output.
#
# start_private_x WORKDIR [XVFB_OPTION...]
start_private_x() {
  local work=$1
  shift
  Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
  private_x_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    # A server that has ended will write no display.
    kill -0 "$private_x_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s $work/display ]]; then
    stop_private_x
    echo "$(basename "$0"): Xvfb gave no display; it said:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}

# Ends the server start_private_x started, stopped or not, and waits for it.
stop_private_x() {
  [[ -n ${private_x_pid:-} ]] || return 0
  kill -TERM "$private_x_pid" 2>/dev/null || true
  kill -CONT "$private_x_pid" 2>/dev/null || true
  wait "$private_x_pid" 2>/dev/null || true
  private_x_pid=
}
