#pragma once

#include <string>

#include "scripting/value.h"
#include "sizing/culvert_sizing.h"

namespace zelk::sizing {

// The sizing search as zelk-cli prints it and the Python and JavaScript modules return it:
// {"kind": "size", "units": "english" or "metric", "criteria": {the criteria given, by
// name}, "candidates": [every candidate in the order of choice], "chosen": {the chosen
// candidate and "governing": the name of its criterion of least margin, or null} or null}.
// A candidate: "shape" ("box" or "pipe"), "barrels", "span" and "rise" (box) or "diameter"
// and "material" (pipe) in the project's units, "inlet", "total_area" (ft² or m²), "feasible",
// "fails" (criterion names), "margins" ({name: margin in the criterion's unit, null for a jump that
// does not form}), "message" (why the run did not complete, or null) and the run's "DHW",
// "HWElev", "VOUT", "OUTFROUDE", "JUMP", "STAJUMP", "LENJUMP" as the design object gives
// them (null when the run did not complete).
scripting::Value sizingObject(const SizingResult& result);
scripting::Value candidateObject(const Candidate& candidate);

// The edits a candidate object stands for (from its shape, sizes, barrels and inlet); throws
// std::invalid_argument naming what the object lacks.
CandidateEdits editsOfObject(const scripting::Value& candidate);

// The result as a table an engineer reads: the criteria, the choice and what governs it, then
// the feasible candidates, the chosen marked, and after them the others with what they fail
// by how much.
std::string sizingText(const SizingResult& result, const std::string& projectName);

// The line that says what was chosen and what governs it: "Chosen: 1 x box 12 x 3 ft, Wingwall,
// ...; governed by hw_max (margin 0.70 ft)", or "Chosen: none; no candidate meets the
// criteria". UTF-8.
std::string choiceText(const SizingResult& result);

// The result as CSV: a header, then one line per candidate in the order of choice.
std::string sizingCsv(const SizingResult& result);

}  // namespace zelk::sizing
