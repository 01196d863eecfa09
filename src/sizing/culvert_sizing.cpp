/*
 * Searches for the smallest culvert opening that meets the given criteria by running the design
 * analysis on a list of candidates. candidatesOf combines shapes, sizes, barrel counts and inlets;
 * sizeCulvert has each combination analysed in a session of its own, where applyCandidate enters
 * it through the form's fields and lists. Once the runs are over, checkOf measures the completed
 * ones against the limits, the candidates are sorted by area, and the first feasible one is
 * chosen. A run writes only to its own candidate, so checking, sorting and choosing must wait
 * until all runs have ended.
 */
#include "sizing/culvert_sizing.h"

#include <algorithm>
#include <numbers>
#include <tuple>

#include "form/input/input_form.h"
#include "form/input/key_rules.h"
#include "form/session.h"
#include "model/units.h"
#include "scripting/form_edits.h"
#include "scripting/project_runs.h"
#include "scripting/value.h"
#include "text/fields.h"
#include "text/letter_case.h"
#include "text/number_parse.h"
#include "text/run_time_error.h"

namespace zelk::sizing {

namespace {

// `units` / 10^decimals as a decimal text without trailing zeros: 125, 2 gives "1.25".
std::string decimalText(int units, int decimals) {
  // Works in whole numbers, so no binary rounding shows in the text; `units` must not be negative.
  int scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string text = std::to_string(units / scale);
  int fraction = units % scale;
  if (fraction == 0) return text;
  // Adding the scale keeps the fraction's leading zeros: 105 with 2 decimals has fraction 5, 100 +
  // 5 gives "105", and without its first digit "05", so the result is "1.05". The fraction is not
  // zero here, so the loop that drops trailing zeros stops at a digit.
  std::string digits = std::to_string(scale + fraction).substr(1);
  while (digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

// An empty text counts as 0 and does not reach the parser.
double number(const std::string& text) { return text.empty() ? 0 : text::toDouble(text); }

// Whether a text is a number as a user types it into the form: digits and at most one point.
bool isTypedNumber(std::string_view text) {
  // Each character is judged against the text typed before it, as a key press would be, so a
  // second point is refused because the first is already there.
  std::string typed;
  for (const char c : text) {
    if (form::numberFieldKey(static_cast<unsigned char>(c), typed) != form::KeyOutcome::Accept) {
      return false;
    }
    typed += c;
  }
  // An empty text or a lone point holds no digit and is turned down here.
  return typed.find_first_of("0123456789") != std::string::npos;
}

// Splits at commas and trims each field. There is at least one field, and a trailing comma yields
// an empty last one: "pipe,4.5," gives "pipe", "4.5" and "".
std::vector<std::string> fieldsOf(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(text::trimmed(std::string(line.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start))));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

bool isShapeAsked(Shape shape, Shapes asked, Shape entered) {
  switch (asked) {
    case Shapes::Entered:
      return shape == entered;
    case Shapes::Box:
      return shape == Shape::Box;
    case Shapes::Pipe:
      return shape == Shape::Pipe;
    case Shapes::Both:
      return true;
  }
  return false;
}

const char* optionOf(Shape shape) { return shape == Shape::Box ? "box" : "pipe"; }

// The inlets a shape is tried with: the one entered (for the other shape, the one its round
// button chooses) or every one the list offers for the shape and the pipe's material.
std::vector<std::string> inletsFor(form::InputForm& input, Shape shape, Shape entered,
                                   Inlets inlets) {
  // Read before the shape changes below, because the list's entries and selection depend on the
  // shape.
  const std::string enteredInlet = input.list("cboBoxinlet").selectedText();
  if (shape != entered) {
    // This leaves the form on the other shape, so the entered shape has to be asked for first, as
    // candidatesOf does.
    scripting::chooseOption(input, optionOf(shape), false);
    if (shape == Shape::Pipe) input.choosePipeMaterial(kMaterialOfPipesForABox);
  }
  const form::ListState& list = input.list("cboBoxinlet");
  if (inlets == Inlets::All) return list.entries;
  return {shape == entered ? enteredInlet : list.selectedText()};
}

// A value in the criterion's unit: feet (ft/s) as the engine gives them, or metres.
double inUnits(double english, model::UnitSystem units) {
  return units == model::UnitSystem::Metric ? english / model::kFeetPerMetre : english;
}

// The margin is the distance to the limit in the criterion's unit, zero or more when the check is
// met and negative when it is not. With hw_max at 102.5 ft, an elevation of 103.03 ft fails with
// -0.53; a value equal to the limit passes.
Check checkOf(Criterion criterion, double limit, const Candidate& c, model::UnitSystem units) {
  const auto atMost = [&](double value) { return Check{criterion, value <= limit, limit - value}; };
  switch (criterion) {
    case Criterion::HeadwaterElevation:
      return atMost(inUnits(c.HWElev, units));
    case Criterion::HeadwaterRatio:
      return atMost(static_cast<double>(c.DHW) / c.rise);
    case Criterion::VelocityMax:
      return atMost(inUnits(c.VOUT, units));
    case Criterion::VelocityMin: {
      const double velocity = inUnits(c.VOUT, units);
      // A lower limit turns the difference round, so a miss is negative here too: 2.4 against a
      // limit of 3 gives -0.6.
      return Check{criterion, velocity >= limit, velocity - limit};
    }
    case Criterion::Jump: {
      // Without a jump there is nothing to measure, so the margin stays empty; this is the one
      // check without a margin, and it is a failed one.
      if (c.JUMP != "YES") return Check{criterion, false, std::nullopt};
      // The whole jump has to fit, so its end counts and not its start. A jump at station 60 with
      // length 25 ends at 85; in a barrel of 80 it fails by 5. The comparison is made in feet and
      // only the margin is converted.
      const double end = static_cast<double>(c.STAJUMP) + c.LENJUMP;
      return Check{criterion, end <= c.barrelLength, inUnits(c.barrelLength - end, units)};
    }
    case Criterion::Froude:
      return atMost(c.OUTFROUDE);
  }
  return {};
}

// One candidate: the entered project opened in a fresh session, the edits typed, the design
// run made.
void analyse(Candidate& candidate, form::Session& session, std::string_view bytes, bool metric) {
  // Each early return records why the candidate has no results and does not set `completed`; later
  // steps rely on that flag before they read any value.
  if (auto problem = scripting::openProjectText(session, bytes, "UNTITLED", metric)) {
    candidate.message = problem->message;
    return;
  }
  if (auto refused = applyCandidate(session.input, candidate.edits)) {
    candidate.message = *refused;
    return;
  }
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) {
    candidate.message = scripting::failureOf(outcome).message;
    return;
  }
  const model::AnalysisResults& r = *session.results;
  // The values are copied out because the candidate is read after its session's work is done.
  candidate.completed = true;
  candidate.DHW = r.DHW;
  candidate.HWElev = r.HWElev;
  candidate.VOUT = r.VOUT;
  candidate.OUTFROUDE = r.OUTFROUDE;
  candidate.STAJUMP = r.STAJUMP;
  candidate.LENJUMP = r.LENJUMP;
  candidate.DOUT = r.DOUT;
  candidate.JUMP = r.JUMP;
  // The rise comes from the session's record, so HW/D divides by the size the form's edits led to
  // and not by the typed text.
  candidate.rise = session.record.CulvertRise;
  // The barrel length is the sum of its three parts; a part that is absent has to count as 0 for
  // this to hold.
  candidate.barrelLength = r.InletLen + r.SteepLen + r.OutletLen;
}

}  // namespace

// The area is in the square of the unit the sizes are typed in. A pipe keeps its diameter in
// `span`: "4.5" gives about 15.9, while a box "8" by "6" gives 48.
double barrelArea(const BarrelSize& size) {
  const double span = number(size.span);
  if (size.shape == Shape::Pipe) return std::numbers::pi / 4 * span * span;
  return span * number(size.rise);
}

std::vector<BarrelSize> standardSizes(Shape shape, model::UnitSystem units) {
  std::vector<BarrelSize> sizes;
  const bool metric = units == model::UnitSystem::Metric;
  if (shape == Shape::Box) {
    // In feet, or in tenths of a metre.
    const int first = metric ? 9 : 3, last = metric ? 36 : 12, step = metric ? 3 : 1;
    const int lowest = metric ? 6 : 2;
    for (int span = first; span <= last; span += step) {
      // The rise stops at the span, so no box is taller than wide: span 9 in tenths of a metre
      // gives 0.9 x 0.6 and 0.9 x 0.9.
      for (int rise = lowest; rise <= span; rise += step) {
        sizes.push_back(
            {Shape::Box, decimalText(span, metric ? 1 : 0), decimalText(rise, metric ? 1 : 0)});
      }
    }
    return sizes;
  }
  // Diameters in inches (a foot is 12) or millimetres, typed in feet or metres.
  std::vector<int> diameters;
  // The steps widen with the diameter, and each range starts one new step above the end of the one
  // before, so no diameter comes twice.
  if (metric) {
    for (int mm = 300; mm <= 900; mm += 75) diameters.push_back(mm);
    for (int mm = 1050; mm <= 1800; mm += 150) diameters.push_back(mm);
    for (int mm = 2100; mm <= 3600; mm += 300) diameters.push_back(mm);
  } else {
    for (int in = 12; in <= 36; in += 3) diameters.push_back(in);
    for (int in = 42; in <= 144; in += 6) diameters.push_back(in);
  }
  for (const int diameter : diameters) {
    // The inch diameters are multiples of 3, so the division by 12 leaves no remainder: 15 in
    // gives 1500 / 12 = 125, typed as "1.25". In metric, 1050 mm becomes "1.05".
    sizes.push_back(
        {Shape::Pipe, metric ? decimalText(diameter, 3) : decimalText(diameter * 100 / 12, 2), {}});
  }
  return sizes;
}

std::vector<BarrelSize> readSizeList(std::string_view text) {
  std::vector<BarrelSize> sizes;
  std::size_t start = 0;
  int lineNumber = 0;
  // At the end of the text `end` equals its size and `start` moves one past it, which ends the
  // loop; an empty text is read as one blank line.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // A "\r\n" pair is skipped as one line end, so line numbers in messages match what an editor
    // shows.
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    ++lineNumber;
    // A UTF-8 byte order mark would otherwise become part of the first field and hide the shape's
    // name.
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (text::trimmed(std::string(line)).empty()) continue;
    const std::vector<std::string> fields = fieldsOf(line);
    const std::string shape = text::asciiLower(fields[0]);
    // A heading is accepted on the first line only; further down "shape" is refused as an unknown
    // shape.
    if (sizes.empty() && lineNumber == 1 && shape == "shape") continue;
    const auto refuse = [&](const std::string& why) {
      throw SizeListError("line " + std::to_string(lineNumber) + ": " + why);
    };
    const bool isBox = shape == "box";
    if (!isBox && shape != "pipe") refuse("the shape is \"" + fields[0] + "\", not box or pipe");
    const std::size_t wanted = isBox ? 3 : 2;
    // A pipe's line may keep an empty third field, as a spreadsheet writes it.
    if (fields.size() != wanted && !(!isBox && fields.size() == 3 && fields[2].empty())) {
      refuse(isBox ? "a box takes its span and rise: box,SPAN,RISE"
                   : "a pipe takes its diameter: pipe,DIAMETER");
    }
    // The texts are checked but stored as typed, since they are later put into the form's fields
    // unchanged.
    for (std::size_t i = 1; i < wanted; ++i) {
      if (!isTypedNumber(fields[i]) || number(fields[i]) <= 0) {
        refuse("\"" + fields[i] + "\" is not a size (a number of digits and one point, above 0)");
      }
    }
    sizes.push_back({isBox ? Shape::Box : Shape::Pipe, fields[1], isBox ? fields[2] : ""});
  }
  if (sizes.empty()) throw SizeListError("the list holds no size");
  return sizes;
}

const char* criterionName(Criterion criterion) {
  switch (criterion) {
    case Criterion::HeadwaterElevation:
      return "hw_max";
    case Criterion::HeadwaterRatio:
      return "hwd_max";
    case Criterion::VelocityMax:
      return "vout_max";
    case Criterion::VelocityMin:
      return "vout_min";
    case Criterion::Jump:
      return "jump_in_barrel";
    case Criterion::Froude:
      return "froude_max";
  }
  return "";
}

// The order here becomes the order of a candidate's checks, and so of the misses listed for it; it
// also decides which criterion governs when two margins are equal.
std::vector<Criterion> criteriaGiven(const Criteria& c) {
  std::vector<Criterion> given;
  if (c.headwaterElevationMax) given.push_back(Criterion::HeadwaterElevation);
  if (c.headwaterRatioMax) given.push_back(Criterion::HeadwaterRatio);
  if (c.outletVelocityMax) given.push_back(Criterion::VelocityMax);
  if (c.outletVelocityMin) given.push_back(Criterion::VelocityMin);
  if (c.jumpInBarrel) given.push_back(Criterion::Jump);
  if (c.outletFroudeMax) given.push_back(Criterion::Froude);
  return given;
}

// Call this only for a criterion that criteriaGiven returned, because the limit's optional is
// dereferenced.
double criterionLimit(Criterion criterion, const Criteria& criteria) {
  switch (criterion) {
    case Criterion::HeadwaterElevation:
      return *criteria.headwaterElevationMax;
    case Criterion::HeadwaterRatio:
      return *criteria.headwaterRatioMax;
    case Criterion::VelocityMax:
      return *criteria.outletVelocityMax;
    case Criterion::VelocityMin:
      return *criteria.outletVelocityMin;
    case Criterion::Jump:
      // The jump criterion is a yes/no wish without a limit, and checkOf does not use the value
      // for it.
      return 0;
    case Criterion::Froude:
      return *criteria.outletFroudeMax;
  }
  return 0;
}

std::vector<Criterion> Candidate::fails() const {
  std::vector<Criterion> failed;
  for (const Check& check : checks) {
    if (!check.isMet) failed.push_back(check.criterion);
  }
  return failed;
}

CandidateEdits candidateEdits(Shape shape, double span, double rise, int barrels, std::string inlet,
                              std::string material) {
  const bool isBox = shape == Shape::Box;
  // A pipe has no rise and a box no material, so those texts are left empty whatever was passed;
  // applyCandidate skips an empty material.
  return {{shape, scripting::shortestText(span), isBox ? scripting::shortestText(rise) : ""},
          barrels,
          std::move(inlet),
          isBox ? "" : std::move(material)};
}

// Stops at the first refusal and returns its text; edits made up to then stay in the form and in
// `made`. Each edit is noted after it is made, so a caller can repeat the notes in the same order.
std::optional<std::string> applyCandidate(form::InputForm& input, const CandidateEdits& edits,
                                          std::vector<TypedEdit>* made) {
  const auto note = [&](TypedEdit::Kind kind, const std::string& name, const std::string& text) {
    if (made) made->push_back({kind, name, text});
  };
  const bool isBox = edits.size.shape == Shape::Box;
  // The shape goes first, because the fields and lists used below depend on it.
  scripting::chooseOption(input, optionOf(edits.size.shape), false);
  note(TypedEdit::Kind::Option, optionOf(edits.size.shape), {});
  // The material is chosen only when it differs or when the inlet list is still empty; otherwise
  // the form is left alone and nothing is noted.
  if (!isBox && !edits.material.empty() &&
      (input.list("cboBoxinlet").entries.empty() ||
       input.list("cboPipematerial").selectedText() != edits.material)) {
    if (auto refused = scripting::chooseListEntry(input, "cboPipematerial", edits.material)) {
      return refused;
    }
    note(TypedEdit::Kind::ListEntry, "cboPipematerial", edits.material);
  }
  const std::vector<std::pair<std::string, std::string>> typed =
      isBox ? std::vector<std::pair<std::string, std::string>>{{"txtSpan", edits.size.span},
                                                               {"txtRise", edits.size.rise}}
            : std::vector<std::pair<std::string, std::string>>{{"txtDiameter", edits.size.span}};
  for (const auto& [field, text] : typed) {
    if (auto refused = scripting::refusedEdit(input, field)) return refused;
    scripting::putText(input, field, text);
    note(TypedEdit::Kind::FieldText, field, text);
  }
  const std::string barrels = std::to_string(edits.barrels);
  scripting::putText(input, "txtBarrels", barrels);
  note(TypedEdit::Kind::FieldText, "txtBarrels", barrels);
  // The inlet comes last, as its list must already hold the entries for the shape and material
  // chosen above.
  if (auto refused = scripting::chooseListEntry(input, "cboBoxinlet", edits.inlet)) return refused;
  note(TypedEdit::Kind::ListEntry, "cboBoxinlet", edits.inlet);
  return std::nullopt;
}

std::vector<CandidateEdits> candidatesOf(std::string_view projectBytes, bool metric,
                                         const SizingRequest& request) {
  std::vector<CandidateEdits> candidates;
  form::Session scratch(scripting::todayText());
  // A returned problem means the project did not open; the result is then an empty list.
  if (scripting::openProjectText(scratch, projectBytes, "UNTITLED", metric)) return candidates;
  const Shape entered =
      scratch.input.barrel() == form::BarrelChoice::CircularPipe ? Shape::Pipe : Shape::Box;
  const model::UnitSystem units = scratch.input.unitSystem();
  // Read before the loop, which may switch the form to another shape and material.
  const std::string material = entered == Shape::Pipe
                                   ? scratch.input.list("cboPipematerial").selectedText()
                                   : std::string(kMaterialOfPipesForABox);
  for (const Shape shape : {entered, entered == Shape::Box ? Shape::Pipe : Shape::Box}) {
    if (!isShapeAsked(shape, request.shapes, entered)) continue;
    std::vector<BarrelSize> sizes;
    // A given list may mix shapes, so it is filtered for the current one. Either way the loop runs
    // over a temporary that lives until the loop ends.
    for (const BarrelSize& size : request.sizes ? *request.sizes : standardSizes(shape, units)) {
      if (size.shape == shape) sizes.push_back(size);
    }
    const std::vector<std::string> inlets =
        inletsFor(scratch.input, shape, entered, request.inlets);
    for (const BarrelSize& size : sizes) {
      // Barrel counts run from 1 to barrelsMax, so a maximum below 1 gives no candidates. Three
      // sizes, up to 2 barrels and 4 inlets give 3 x 2 x 4 = 24.
      for (int barrels = 1; barrels <= request.barrelsMax; ++barrels) {
        for (const std::string& inlet : inlets) {
          candidates.push_back({size, barrels, inlet, shape == Shape::Pipe ? material : ""});
        }
      }
    }
  }
  return candidates;
}

SizingResult sizeCulvert(std::string_view projectBytes, bool metric, const SizingRequest& request,
                         const std::string& today, int jobs,
                         const std::function<bool()>& stopRequested,
                         std::atomic<std::size_t>* done) {
  SizingResult result;
  result.units = metric ? model::UnitSystem::Metric : model::UnitSystem::English;
  result.criteria = request.criteria;
  for (CandidateEdits& edits : candidatesOf(projectBytes, metric, request)) {
    Candidate candidate;
    // The area is taken before the edits are moved away. Two barrels of 6 by 4 count as 2 x 24 =
    // 48.
    candidate.totalArea = edits.barrels * barrelArea(edits.size);
    candidate.edits = std::move(edits);
    result.candidates.push_back(std::move(candidate));
  }
  std::vector<Candidate>& candidates = result.candidates;
  // The vector keeps its size during the runs, so every call can write to its element by index
  // without moving the others. The counter is raised for failed candidates too, as it tells
  // progress and not success.
  result.isComplete =
      scripting::forEachInFreshSession(candidates.size(), jobs, today,
                                       [&](std::size_t index, form::Session& session) {
                                         analyse(candidates[index], session, projectBytes, metric);
                                         if (done) ++*done;
                                       },
                                       {stopRequested, {}});
  // After an early stop the candidates stay in their listed order, without checks and without a
  // choice.
  if (!result.isComplete) return result;

  const std::vector<Criterion> given = criteriaGiven(request.criteria);
  for (Candidate& candidate : candidates) {
    if (!candidate.completed) continue;
    for (const Criterion criterion : given) {
      candidate.checks.push_back(
          checkOf(criterion, criterionLimit(criterion, request.criteria), candidate, result.units));
    }
    // With no criteria given there are no checks to fail, so every completed candidate is
    // feasible.
    candidate.isFeasible = candidate.fails().empty();
  }
  // Smallest total area first, then fewer barrels, completed runs before the others, and the lower
  // headwater. One 8 x 6 box comes before two 6 x 4 boxes, both with area 48. Full ties keep the
  // order of candidatesOf, which puts the entered shape first.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     return std::make_tuple(a.totalArea, a.edits.barrels, !a.completed, a.HWElev) <
                            std::make_tuple(b.totalArea, b.edits.barrels, !b.completed, b.HWElev);
                   });
  // Because of the sort, the first feasible candidate is the one with the smallest area.
  const auto feasible = std::find_if(candidates.begin(), candidates.end(),
                                     [](const Candidate& c) { return c.isFeasible; });
  if (feasible == candidates.end()) return result;
  result.chosen = static_cast<std::size_t>(feasible - candidates.begin());
  // The governing criterion is the one with the smallest margin, compared as plain numbers: 0.8 ft
  // against 0.15 in HW/D picks HW/D. Dereferencing is sound because all checks of a feasible
  // candidate are met, and a met check has a margin.
  const auto least =
      std::min_element(feasible->checks.begin(), feasible->checks.end(),
                       [](const Check& a, const Check& b) { return *a.margin < *b.margin; });
  // With no criteria the list of checks is empty, and the result has a choice but no governing
  // criterion.
  if (least != feasible->checks.end()) result.governing = least->criterion;
  return result;
}

}  // namespace zelk::sizing
