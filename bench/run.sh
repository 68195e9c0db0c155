#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# Builds and runs every benchmark against a release build, the Windows
# program's under Wine where its build is given, and the browser's page in
# Chromium where its site is given, and prints one table; the same lines,
# tab-separated, go to BUILD/bench.tsv. Figures only: nothing passes or fails
# on them.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [WINDOWS_BUILD_DIR [WEB_SITE_DIR]]}
windows=${2:-}
site=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
rows=$build/bench.tsv

# What the figures are taken of, and their baselines, each built where it is
# out of date: the bench preset; the empty Win32 window; the floor page, and
# the driver of Debian's Chromium.
(
  cd "$here/.."
  cmake --workflow --preset bench
  if [[ -n $windows ]]; then
    cmake --build --preset windows --target empty_window
  fi
  if [[ -n $site ]]; then
    cmake --build --preset web --target floor
    bash scripts/npm-ci tests/support/web
  fi
)

# Every figure a line of the table, tab-separated.
{
  # Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
  "$build/bench/rules_bench" --benchmark_format=csv --benchmark_min_time=0.2 |
    awk -F, 'NR > 1 && $1 ~ /^"BM_/ {
        gsub(/"/, "", $1); sub(/^BM_/, "", $1)
        n = split($1, part, "/"); board = part[2]; sub(/board:/, "", board)
        name = part[1] " on " (board == 0 ? "an empty board" : board == 1 ? "a half-full board" : "four full rows")
        printf "%s, time per call\t%.1f\t%s\t\t\t\n", name, $4, $5 }'
  "$here/idle.sh" "$build" 10
  "$build/bench/window_bench"
  "$build/bench/window_bench" 2x
  "$build/bench/session_bench" "$build/brikolo" "$build/bench/empty_window"
  if [[ -n $windows ]]; then
    "$here/wine.sh" "$build" "$windows" 10
  fi
  if [[ -n $site ]]; then
    node "$here/web.mjs" "$site" 10
  fi
} >"$rows"

awk -F'\t' 'BEGIN { printf "%-66s %12s %-11s %12s %8s  %s\n", "figure", "value", "unit", "baseline", "ratio", "goal" }
  { printf "%-66s %12s %-11s %12s %8s  %s\n", $1, $2, $3, $4, $5, $6 }' "$rows"
echo "(written to $rows)"
