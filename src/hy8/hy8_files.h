#pragma once

#include <string>
#include <string_view>

#include "hy8/hy8_locations.h"
#include "model/analysis_results.h"
#include "model/project_record.h"
#include "text/date_text.h"

namespace zelk::hy8 {

// Builds the 67-line input file of HY-8's energy-dissipator module from the design as the
// last analysis left it (English units, stations measured from the inlet); lines end with
// CR LF. fileName is the base name the files carry, today the date written into the file.
std::string inputFileText(const model::ProjectRecord& record, const model::AnalysisResults& results,
                          std::string_view fileName, const text::CalendarDate& today);

// Builds the 38-line performance file with the hydraulic results of the last analysis
// (English units); lines end with CR LF. Throws text::RunTimeError 9 "Subscript out of
// range" when the results hold no profile point NYW.
std::string performanceFileText(const model::ProjectRecord& record,
                                const model::AnalysisResults& results, std::string_view fileName,
                                const text::CalendarDate& today);

// Writes the input file, then the performance file, each replacing any file of its name
// whole or not at all (files::writeFileAtomically, whose failures it throws: 76 "Path not
// found" for a missing folder, 70 "Permission denied", 61 "Disk full", 75 "Path/File access
// error"...). A file written before a failure stays.
void writeHy8Files(const Hy8Locations& locations, const std::string& inputText,
                   const std::string& performanceText);

// Deletes the input and performance files again; a file already gone is no failure.
// Throws text::RunTimeError 70 "Permission denied" or 75 "Path/File access error" when a
// file stays.
void deleteHy8Files(const Hy8Locations& locations);

}  // namespace zelk::hy8
