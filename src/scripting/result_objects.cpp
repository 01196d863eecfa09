/*
 * Builds the Value trees that describe a finished design run, a finished rating table run or an
 * error. The two run builders take numbers from the session, open a result window display on the
 * same data for its formatted texts, and end with the run's warnings, so raw values and shown
 * texts sit side by side in one object. Members appear in the order they are added, which makes
 * the order of the add calls part of the output. A reference returned by add points into its
 * parent's vector, so a child is filled before its parent gets another member.
 */
#include "scripting/result_objects.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/session.h"

namespace zelk::scripting {

namespace {

// The unit labels a result window shows beside its values.
template <typename Display>
void addUnitLabels(Value& display, const Display& shown) {
  // Both display classes offer these three methods; the callers open the display first, with the
  // session's unit system, and only then read the labels.
  display.add("lblLLLPT", shown.dischargeUnit());
  display.add("lblL", shown.lengthUnit());
  display.add("lblLPT", shown.velocityUnit());
}

Value warningsOf(const form::RunOutcome& outcome) {
  Value warnings = Value::array();
  for (const std::string& warning : form::toldBesideResults(outcome)) warnings.push(warning);
  return warnings;
}

// Precondition: session.results holds the results of a design run, since it is dereferenced at
// once.
Value designResults(const form::Session& session, ProfileLists lists) {
  const model::AnalysisResults& r = *session.results;
  const model::ProjectRecord& record = session.record;
  Value results = Value::object();
  results.add("DHW", r.DHW);
  results.add("HWElev", r.HWElev);
  results.add("ELEVIC", r.ELEVIC);
  results.add("ELEVBC", r.ELEVBC);
  results.add("DCRIT", r.DCRIT);
  results.add("DTW", r.DTW);
  results.add("VTW", r.VTW);
  // The tailwater elevation is taken from the project record, not from the run's results.
  results.add("TWElev", record.TWElev);
  results.add("JUMP", r.JUMP);
  results.add("STAJUMP", r.STAJUMP);
  results.add("LENJUMP", r.LENJUMP);
  results.add("DOUT", r.DOUT);
  results.add("VOUT", r.VOUT);
  results.add("OUTFROUDE", r.OUTFROUDE);
  results.add("DINLET", r.DINLET);
  results.add("DUPPER", r.DUPPER);
  results.add("DLOWER", r.DLOWER);
  results.add("VINLET", r.VINLET);
  results.add("VUPPER", r.VUPPER);
  results.add("VLOWER", r.VLOWER);
  results.add("VOUTLET", r.VOUTLET);
  results.add("QBarrel", r.QBarrel);
  results.add("InletYn", r.InletYn);
  results.add("SteepYn", r.SteepYn);
  results.add("OutletYn", r.OutletYn);
  results.add("InletLen", r.InletLen);
  results.add("SteepLen", r.SteepLen);
  results.add("OutletLen", r.OutletLen);
  results.add("InletSlope", r.InletSlope);
  results.add("SteepSlope", r.SteepSlope);
  results.add("OutletSlope", r.OutletSlope);
  results.add("ProfileCase", r.ProfileCase);
  // The cast selects the int alternative of Value, so the counts are written as whole numbers.
  results.add("NYW", static_cast<int>(r.NYW));
  results.add("NSTART", static_cast<int>(r.NSTART));
  results.add("IUPPER", r.IUPPER);
  results.add("ILOWER", r.ILOWER);
  // The lists come last, so a caller that leaves them out and calls addProfileLists later ends up
  // with the same member order.
  if (lists == ProfileLists::Included) addProfileLists(results, r);
  return results;
}

}  // namespace

// A negative NYW counts as zero points; converted straight to std::size_t it would become a huge
// number and the reservation would fail.
void addProfileLists(Value& results, const model::AnalysisResults& r) {
  const auto points = static_cast<std::size_t>(std::max<int>(0, r.NYW));
  Value& stations = results.add("XDIST", Value::array(points));
  // Points count from 1 and element 0 is not read: NYW = 3 gives XDIST[1], XDIST[2] and XDIST[3].
  for (int i = 1; i <= r.NYW; ++i) stations.push(r.XDIST[i]);
  // Added once the stations are complete, because this add may move the members of `results` and
  // leave `stations` dangling.
  Value& depths = results.add("YDEPTH", Value::array(points));
  for (int i = 1; i <= r.NYW; ++i) depths.push(r.YDEPTH[i]);
}

Value designObject(const form::Session& session, const form::RunOutcome& outcome) {
  form::AnalysisDisplay shown;
  return designObject(session, outcome, shown);
}

Value designObject(const form::Session& session, const form::RunOutcome& outcome,
                   form::AnalysisDisplay& shown, ProfileLists lists) {
  // Opening fills the display's texts and units, so it precedes every read of `shown`; if it
  // throws, no object has been started.
  shown.open(session.record, *session.results, session.unitSystem);
  Value object = Value::object();
  object.add("kind", "design");
  object.add("Q", session.record.Q);
  object.add("results", designResults(session, lists));
  Value& display = object.add("display", Value::object());
  const std::vector<std::string>& fields = form::AnalysisDisplay::valueFields();
  // Field names and texts are parallel lists: name i belongs to text i.
  for (std::size_t i = 0; i < fields.size(); ++i) display.add(fields[i], shown.texts()[i]);
  addUnitLabels(display, shown);
  object.add("warnings", warningsOf(outcome));
  return object;
}

Value rangeObject(const form::Session& session, const form::RunOutcome& outcome) {
  form::RatingTableDisplay shown;
  return rangeObject(session, outcome, shown);
}

Value rangeObject(const form::Session& session, const form::RunOutcome& outcome,
                  form::RatingTableDisplay& shown) {
  const model::RatingTable& table = session.table;
  Value object = Value::object();
  object.add("kind", "range");
  Value& columns = object.add("table", Value::object());
  // Pairs each key with a pointer to its column, so no array is copied; the order here is the
  // order of the keys in "table".
  const std::pair<const char*, const std::array<float, model::kRatingRows>*> numberColumns[] = {
      {"TblDischarge", &table.TblDischarge},
      {"TblHW", &table.TblHW},
      {"TblIC", &table.TblIC},
      {"TblBC", &table.TblBC},
      {"TblFroude", &table.TblFroude},
      {"TblCriticalDepth", &table.TblCriticalDepth},
      {"TblOutletDepth", &table.TblOutletDepth},
      {"TblOutletVelocity", &table.TblOutletVelocity},
      {"TblTW", &table.TblTW},
      {"TblTWVelocity", &table.TblTWVelocity}};
  for (const auto& [name, values] : numberColumns) {
    Value& column = columns.add(name, Value::array());
    for (float value : *values) column.push(value);
  }
  // The jump column holds texts, not floats, and so cannot join the loop above.
  Value& jumps = columns.add("TblJump", Value::array());
  for (const std::string& jump : table.TblJump) jumps.push(jump);

  shown.open(session.record, table, session.unitSystem,
             session.input.tailwater() == form::TailwaterChoice::Constant);
  // This add may move `columns`, which is not used from here on.
  Value& display = object.add("display", Value::object());
  for (const std::string& cells : form::RatingTableDisplay::cellArrays()) {
    Value& column = display.add(cells, Value::array());
    for (const std::string& cell : shown.column(cells)) column.push(cell);
  }
  addUnitLabels(display, shown);
  object.add("warnings", warningsOf(outcome));
  return object;
}

Value errorObject(const std::string& message, const std::string& cause) {
  Value object = Value::object();
  object.add("kind", "error");
  // SystemText keeps the message's bytes as UTF-8; a plain string would be read as Windows-1252
  // when written as JSON.
  object.add("message", SystemText{message});
  if (!cause.empty()) object.add("cause", SystemText{cause});
  return object;
}

}  // namespace zelk::scripting
