#pragma once

#include <string>

#include "scripting/value.h"

namespace zelk::form {
class AnalysisDisplay;
class RatingTableDisplay;
class Session;
struct RunOutcome;
}  // namespace zelk::form

namespace zelk::model {
struct AnalysisResults;
}  // namespace zelk::model

namespace zelk::scripting {

// The objects zelk-cli prints and the Python module returns. Each is built from the session
// as the completed run `outcome` left it; the texts under "display" are those of the result
// window, "warnings" what the run tells beside its results (an empty list for nothing).

// {"kind": "design", "Q", "results": {the engine's values, the profile points}, "display":
// {the analysis window's value fields and unit labels}, "warnings": [...]}. Throws
// text::RunTimeError when the analysis window cannot be filled (as the window then shows
// the analysis failure).
Value designObject(const form::Session& session, const form::RunOutcome& outcome);
// Whether a design object's "results" end with the profile lists XDIST and YDEPTH (points 1
// to NYW); a caller that hands the points over apart leaves them out.
enum class ProfileLists { Included, Left };

// The same, its texts those of `shown`, opened here from the session (a fresh display); a
// caller that shows the window keeps it.
Value designObject(const form::Session& session, const form::RunOutcome& outcome,
                   form::AnalysisDisplay& shown, ProfileLists lists = ProfileLists::Included);
// Adds the profile lists to a design object's "results", as designObject does.
void addProfileLists(Value& results, const model::AnalysisResults& r);

// {"kind": "range", "table": {the eleven rows of every column}, "display": {the rating
// table window's cell arrays and unit labels}, "warnings": [...]}.
Value rangeObject(const form::Session& session, const form::RunOutcome& outcome);
Value rangeObject(const form::Session& session, const form::RunOutcome& outcome,
                  form::RatingTableDisplay& shown);

// {"kind": "error", "message": the text the program shows}, and "cause": what in the input
// caused it, when that can be said; a message is the program's own text (it may name a path),
// not a project text.
Value errorObject(const std::string& message, const std::string& cause = {});

}  // namespace zelk::scripting
