#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# Share of one core that an untouched running game uses, beside the same game
# built with a busy-polling loop (the baseline), both on a private Xvfb in one
# run; then the game on a desktop of twice the density, beside it at 1x.
set -euo pipefail
build=${1:?usage: idle.sh BUILD_DIR [SECONDS]}
seconds=${2:-10}

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/support/private_x.sh"

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; stop_private_x; wait 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
# -noreset: the server keeps the Xft.dpi resource set below between runs.
start_private_x "$work" -screen 0 1280x1024x24 -noreset
export XDG_RUNTIME_DIR=$work/runtime

source "$here/core_share.sh"

game=$(core_share "$build/brikolo")
busy=$(core_share "$build/bench/brikolo_busy_polling")
# A loop that polls without rest takes a whole core; none at all means the
# measurement failed.
if ! awk -v b="$busy" 'BEGIN { exit !(b > 0) }'; then
  echo "idle.sh: the busy-polling baseline used no time: no measurement taken" >&2
  exit 1
fi
ratio=$(awk -v g="$game" -v b="$busy" 'BEGIN { printf "%.3g", (b > 0 ? g / b : 0) }')
# One line of the benchmark table: figure, value, unit, baseline, ratio, goal.
printf 'share of one core, untouched game for %s s\t%s\t%%\t%s\t%s\t<= 1 %%, <= 0.01x busy polling\n' \
  "$seconds" "$game" "$busy" "$ratio"

# Xft.dpi 192, as a desktop at 200 % sets it: the window is drawn at 2x.
echo 'Xft.dpi: 192' | xrdb -merge
dense=$(core_share "$build/brikolo")
# An idle game may use too little time to count; then there is no ratio.
ratio=$(awk -v d="$dense" -v g="$game" 'BEGIN { if (g > 0) printf "%.3g", d / g; else printf "-" }')
printf 'share of one core, untouched game at 2x for %s s\t%s\t%%\t%s\t%s\tbeside 1x\n' \
  "$seconds" "$dense" "$game" "$ratio"
