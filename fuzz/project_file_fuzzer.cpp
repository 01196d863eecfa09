// Reads arbitrary bytes as a project file, in English and in metric units. A file that
// cannot be read must fail with a text::RunTimeError (the read-failure message); one that
// reads must give finite numbers only, and writing what was read must give a file that
// reads back to the same text.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/project_file.h"
#include "model/codes.h"
#include "model/project_record.h"
#include "text/code_page.h"
#include "text/run_time_error.h"

namespace {

using zelk::model::ProjectRecord;
using zelk::model::UnitSystem;

void require(bool condition) {
  if (!condition) std::abort();
}

void requireFinite(const ProjectRecord& r) {
  const float values[] = {
      r.MinDischarge, r.DesDischarge, r.MaxDischarge, r.Barrels,     r.TWElev,      r.TWShape,
      r.TWLeftSide,   r.TWRightSide,  r.TWBottom,     r.TWDiameter,  r.TWSlope,     r.TWRough,
      r.Diameter,     r.MaterialCode, r.Span,         r.Rise,        r.BarrelN,     r.OutletN,
      r.InletSta,     r.InletElev,    r.UpperSta,     r.UpperElev,   r.LowerSta,    r.LowerElev,
      r.OutletSta,    r.OutletElev,   r.TWOption,     r.ShapeOption, r.ProfileType, r.IrrSlope};
  for (float value : values) require(std::isfinite(value));
  for (std::size_t i = 1; i < r.IrrSta.size(); ++i) {
    require(std::isfinite(r.IrrSta[i]) && std::isfinite(r.IrrElev[i]));
  }
  for (std::size_t i = 1; i < r.IrrN.size(); ++i) require(std::isfinite(r.IrrN[i]));
}

void readIn(std::string_view bytes, UnitSystem units) {
  const ProjectRecord fresh;
  zelk::files::ReadProject read;
  try {
    read = zelk::files::readProjectText(bytes, fresh, units);
  } catch (const zelk::text::RunTimeError&) {
    return;
  }
  requireFinite(read.record);
  requireFinite(read.asStored);
  if (units == UnitSystem::Metric) return;

  // The writer's 7-digit texts settle after one pass: the file written from what was read
  // reads back and writes the same bytes again. The one exception: single-byte texts whose
  // bytes are also UTF-8 of characters the code page holds ("\xC3\xA9" for "é"), which the
  // reader takes for a file an editor saved as UTF-8.
  const std::string written = zelk::files::projectFileText(read.asStored, UnitSystem::English);
  const bool looksUtf8 =
      std::any_of(written.begin(), written.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
      zelk::text::projectTextOfUtf8(written).has_value();
  if (looksUtf8) return;
  const zelk::files::ReadProject again =
      zelk::files::readProjectText(written, fresh, UnitSystem::English);
  require(zelk::files::projectFileText(again.asStored, UnitSystem::English) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readIn(bytes, UnitSystem::English);
  readIn(bytes, UnitSystem::Metric);
  return 0;
}
