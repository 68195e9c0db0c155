// One line of the benchmark table, tab-separated for the driver that lays the
// lines out and writes them to a file: figure, value, unit, baseline, ratio,
// goal. Empty fields where a figure has no baseline.
#pragma once

#include <cstdio>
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
