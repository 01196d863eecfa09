#pragma once

// A results record has room for 200,000 profile points, 1.6 MB of its two profile arrays,
// which every analysis needs and few use: a typical profile has a few hundred points. The
// module's projects share one record with that room. Each project keeps a record of its own
// whose profile holds only the points its analyses wrote; for a call that analyses, the room
// is lent to the project with the project's values and points copied in, and the values and
// the points written are copied out again afterwards, the room going back to zeros. The
// engine so meets every project's record exactly as if the project had kept the room.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "form/session.h"
#include "model/analysis_results.h"

namespace zelk::wasm {

// Set when an allocation failed: the module's memory could not grow.
inline bool memoryRanOut = false;

namespace room_detail {

inline std::unique_ptr<model::AnalysisResults>& room() {
  static std::unique_ptr<model::AnalysisResults> shared;
  return shared;
}

// Puts the profile arrays of a record aside, and back when it goes out of scope, so that the
// record's other values can be copied alone.
class ProfileAside {
 public:
  explicit ProfileAside(model::AnalysisResults& record)
      : m_record(record), m_depths(std::move(record.YDEPTH)), m_stations(std::move(record.XDIST)) {}
  ~ProfileAside() {
    m_record.YDEPTH = std::move(m_depths);
    m_record.XDIST = std::move(m_stations);
  }
  ProfileAside(const ProfileAside&) = delete;
  ProfileAside& operator=(const ProfileAside&) = delete;
  const model::ProfileArray& depths() const { return m_depths; }
  const model::ProfileArray& stations() const { return m_stations; }

 private:
  model::AnalysisResults& m_record;
  model::ProfileArray m_depths;
  model::ProfileArray m_stations;
};

inline bool isZero(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == 0;
}

// The highest point at or above `from` that either profile array holds other than +0 at,
// or `from` when there is none above it; none beyond `bound` does.
inline std::size_t lastWritten(const model::AnalysisResults& record, std::size_t from,
                               std::size_t bound) {
  for (std::size_t point = std::min(bound + 1, record.YDEPTH.size()); point-- > from + 1;) {
    if (!isZero(record.YDEPTH[point]) || !isZero(record.XDIST[point])) return point;
  }
  return from;
}

}  // namespace room_detail

// A copy of `full`'s values with its points 0 to `last`; `full` is left as it was.
inline std::unique_ptr<model::AnalysisResults> keptCopy(model::AnalysisResults& full,
                                                        std::size_t last) {
  const room_detail::ProfileAside aside(full);
  auto kept = std::make_unique<model::AnalysisResults>(full);
  const std::size_t count = std::min(last + 1, aside.depths().size());
  kept->YDEPTH.assign(aside.depths().begin(), aside.depths().begin() + count);
  kept->XDIST.assign(aside.stations().begin(), aside.stations().begin() + count);
  return kept;
}

// The room, made at the first call (std::bad_alloc when it cannot be).
inline model::AnalysisResults& sharedRoom() {
  std::unique_ptr<model::AnalysisResults>& room = room_detail::room();
  if (!room) {
    try {
      room = std::make_unique<model::AnalysisResults>();
    } catch (const std::bad_alloc&) {
      memoryRanOut = true;
      throw;
    }
  }
  return *room;
}

// A new project's record of its own: a new record's values, no point but point 0.
inline std::unique_ptr<model::AnalysisResults> newKeptRecord() { return keptCopy(sharedRoom(), 0); }

// Runs `call` with the room lent to `session`, whose `results` is the project's kept record
// before and after.
template <typename Call>
auto withRoom(form::Session& session, Call&& call) -> decltype(call()) {
  model::AnalysisResults& room = sharedRoom();
  std::unique_ptr<model::AnalysisResults> kept = std::move(session.results);
  {
    const room_detail::ProfileAside aside(room);
    room = *kept;
  }
  std::copy(kept->YDEPTH.begin(), kept->YDEPTH.end(), room.YDEPTH.begin());
  std::copy(kept->XDIST.begin(), kept->XDIST.end(), room.XDIST.begin());
  session.results = std::move(room_detail::room());

  // Back: the points written kept (a design analysis writes none beyond NSTART and NYW; the
  // rows of a range run leave theirs beyond the last row's, looked for up to the highest a
  // row left), the room cleared.
  const auto giveBack = [&] {
    room_detail::room() = std::move(session.results);
    model::AnalysisResults& used = *room_detail::room();
    std::size_t last = std::max<std::size_t>(
        kept->YDEPTH.size() - 1, static_cast<std::size_t>(std::max({used.NSTART, used.NYW, 0})));
    if (session.runKind == model::RunKind::Range) {
      const auto bound = static_cast<std::size_t>(std::max(used.highestRowPoint, 0));
      last = room_detail::lastWritten(used, last, std::max(last, bound));
    }
    std::unique_ptr<model::AnalysisResults> written;
    try {
      written = keptCopy(used, last);
    } catch (const std::bad_alloc&) {
      memoryRanOut = true;
    }
    used.clear(static_cast<std::int32_t>(last));
    const bool isKept = written != nullptr;
    session.results = isKept ? std::move(written) : std::move(kept);
    if (!isKept) throw std::bad_alloc();
  };
  try {
    auto answer = call();
    giveBack();
    return answer;
  } catch (...) {
    if (!room_detail::room()) {
      try {
        giveBack();
      } catch (const std::bad_alloc&) {
      }
    }
    throw;
  }
}

}  // namespace zelk::wasm
