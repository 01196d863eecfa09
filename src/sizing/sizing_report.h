#pragma once

#include <string>

#include "reports/report_surface.h"
#include "sizing/culvert_sizing.h"

namespace zelk::sizing {

// The project a sizing report is of, as its input form names it.
struct SizedProject {
  std::string name;  // project texts, single-byte
  std::string station;
  std::string date;
  std::string file;  // the project's file, UTF-8 ("UNTITLED" for none)
};

// The sizing report, on one portrait page: the organisation line and title, the project, the
// criteria and what was tried, the chosen culvert with the values of its design run and the
// criterion that governs it, and the candidates in the order of choice, each with what it
// fails by how much; as many as the page holds, around the chosen one, the line below the
// table saying which of how many they are.
void drawSizingReport(reports::ReportSurface& surface, const SizingResult& result,
                      const SizingRequest& request, const SizedProject& project,
                      const std::string& organisation);

}  // namespace zelk::sizing
