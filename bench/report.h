// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// One line of the benchmark table, tab-separated for the driver that lays the
// lines out and writes them to a file: figure, value, unit, baseline, ratio,
// goal. Empty fields where a figure has no baseline.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline void Report(const std::string& Figure, double Value, const std::string& Unit, double Baseline = -1,
                   const std::string& Goal = "") {
  std::printf("%s\t%.2f\t%s\t", Figure.c_str(), Value, Unit.c_str());
  if (Baseline >= 0)
    std::printf("%.2f\t%.3g\t", Baseline, Baseline > 0 ? Value / Baseline : 0.0);
  else
    std::printf("\t\t");
  std::printf("%s\n", Goal.c_str());
  std::fflush(stdout);
}

// A benchmark that could not take a measurement says which and fails, rather
// than reporting a zero as if it were a figure.
[[noreturn]] inline void CouldNotMeasure(const std::string& What) {
  std::fprintf(stderr, "benchmark: could not measure %s\n", What.c_str());
  std::exit(1);
}
