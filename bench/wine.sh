#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# The Windows program's figures under Wine, each beside an empty Win32 window
# of the same shape measured in the same run: start to mapped window, memory,
# key press to pixels and drops (session_bench), and the share of one core an
# untouched game uses, with that of Wine's server beside it.
#
# Usage: bench/wine.sh BENCH_BUILD_DIR WINDOWS_BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?usage: wine.sh BENCH_BUILD_DIR WINDOWS_BUILD_DIR [SECONDS]}
windows=$(cd "${2:?usage: wine.sh BENCH_BUILD_DIR WINDOWS_BUILD_DIR [SECONDS]}" && pwd)
seconds=${3:-10}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/support/private_x.sh"
source "$here/core_share.sh"

export WINEPREFIX=$windows/wine-bench
"$here/../tests/support/wine/make-prefix" "$WINEPREFIX" >/dev/null
run=$here/../tests/support/wine/run
# Wine's server stays up between the programs shown on one X server, as it
# does on a desktop where Wine programs run: its start is not the program's.
export BRIKOLO_WINE_ONE_DESKTOP=1

"$build/bench/session_bench" "$windows/brikolo.exe" "$windows/empty_window.exe"

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; stop_private_x; wait 2>/dev/null || true; rm -rf "$work"' EXIT
start_private_x "$work" -screen 0 1280x1024x24
# A new X server, whatever its number: Wine's server starts again for it.
rm -f "$WINEPREFIX/brikolo-desktop"
startup=3
wineserver_share() { # over the same seconds as core_share
  local pid
  pid=$(pgrep -n wineserver)
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
# The first program in a prefix also fills Wine's caches (fonts among them):
# that work is neither program's.
seconds=2 core_share "$run" "$windows/empty_window.exe" >/dev/null
game=$(core_share "$run" "$windows/brikolo.exe")
empty=$(core_share "$run" "$windows/empty_window.exe")
"$run" "$windows/brikolo.exe" &
game_pid=$!
sleep "$startup"
server=$(wineserver_share)
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
ratio=$(awk -v g="$game" -v e="$empty" 'BEGIN { if (e > 0) printf "%.3g", g / e; else printf "-" }')
printf 'share of one core, untouched game for %s s, Windows program under Wine\t%s\t%%\t%s\t%s\tbeside an empty window\n' \
  "$seconds" "$game" "$empty" "$ratio"
printf "share of one core, Wine's server meanwhile\t%s\t%%\t\t\t\n" "$server"
wineserver -k 2>/dev/null || true
