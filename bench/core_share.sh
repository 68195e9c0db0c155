# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the benchmarks: the share of one core, in per cent, that a
# program started by the command given uses over $seconds seconds, once it
# has started.
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

core_share() {
  "$@" &
  local pid=$!
  sleep "${startup:-1}" # start-up is not idling
  local before after
  before=$(cpu_ticks "$pid")
  sleep "${seconds:?}"
  after=$(cpu_ticks "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
