// Opens arbitrary bytes as a project exactly as zelk-cli does (file -> record -> input
// form, in a fresh session), runs the design run and the range run and fills their result
// windows, in both unit systems. Every outcome must be a clean one: the read fails with a
// text::RunTimeError, or a run completes with finite results, or it stops with a message.
//
// Each discharge analysed may walk its searches and profiles to their step limits, which
// under the fuzz instrumentation costs up to about half a second; so the range run (eleven
// discharges) runs in English units only, its metric display comes from the unit switch,
// and a metric opening is followed by the design run alone. That keeps every input well
// inside the 10 s timeout that stands for a hang.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/session.h"
#include "model/analysis_results.h"
#include "model/codes.h"
#include "text/run_time_error.h"

namespace {

using zelk::form::Session;

void require(bool condition) {
  if (!condition) std::abort();
}

void requireFinite(std::initializer_list<float> values) {
  for (float value : values) require(std::isfinite(value));
}

void checkDesign(Session& session) {
  const zelk::form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) {
    require(!outcome.messages.empty());
    return;
  }
  const zelk::model::AnalysisResults& r = *session.results;
  requireFinite({r.DHW,    r.HWElev,    r.ELEVIC,  r.ELEVBC,  r.DCRIT,
                 r.DTW,    r.VTW,       r.STAJUMP, r.LENJUMP, r.DOUT,
                 r.VOUT,   r.OUTFROUDE, r.DINLET,  r.DUPPER,  r.DLOWER,
                 r.VINLET, r.VUPPER,    r.VLOWER,  r.VOUTLET, session.record.TWElev});
  require(r.NYW >= 1 && r.NYW <= zelk::model::kMaxProfilePoints);
  for (std::int32_t i = 1; i <= r.NYW; ++i) requireFinite({r.XDIST[i], r.YDEPTH[i]});

  zelk::form::AnalysisDisplay display;
  display.open(session.record, r, session.unitSystem);
  display.switchUnits(zelk::model::UnitSystem::Metric);
  display.switchUnits(zelk::model::UnitSystem::English);
}

void checkRange(Session& session) {
  const zelk::form::RunOutcome outcome = session.runRange();
  if (!outcome.completed) {
    require(!outcome.messages.empty());
    return;
  }
  const zelk::model::RatingTable& t = session.table;
  for (int row = 0; row < zelk::model::kRatingRows; ++row) {
    requireFinite({t.TblDischarge[row], t.TblHW[row], t.TblIC[row], t.TblBC[row], t.TblFroude[row],
                   t.TblCriticalDepth[row], t.TblOutletDepth[row], t.TblOutletVelocity[row],
                   t.TblTW[row], t.TblTWVelocity[row]});
  }
  zelk::form::RatingTableDisplay display;
  display.open(session.record, t, session.unitSystem,
               session.input.tailwater() == zelk::form::TailwaterChoice::Constant);
  display.switchUnits(zelk::model::UnitSystem::Metric);
}

void openAndAnalyse(std::string_view bytes, bool metric) {
  Session session("3/14/2005");
  if (metric) session.input.chooseMetric();
  try {
    session.openProjectText(bytes, "fuzz.zlk");
  } catch (const zelk::text::RunTimeError&) {
    return;
  }
  checkDesign(session);
  if (!metric) checkRange(session);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  openAndAnalyse(bytes, false);
  openAndAnalyse(bytes, true);
  return 0;
}
