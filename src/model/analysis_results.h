#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace zelk::model {

// Profile points are numbered from 1; a profile may hold up to this many points.
inline constexpr std::int32_t kMaxProfilePoints = 200000;

// `bytes` of zeros for ZeroedStorage; throws std::bad_alloc.
void* allocateZeroed(std::size_t bytes);
void releaseZeroed(void* block, std::size_t bytes);

// Storage that starts as zeros without being written: a large block is mapped from the
// operating system as fresh zero pages, so that a new profile array costs only the pages its
// points reach. (Writing zeros into 1.6 MB of new arrays cost more than analysing a typical
// project, and calloc writes them too whenever it reuses freed memory; the first touch of a
// page is a page fault of about 14 us on the build machine.)
template <typename T>
struct ZeroedStorage {
  using value_type = T;
  ZeroedStorage() = default;
  template <typename U>
  ZeroedStorage(const ZeroedStorage<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(allocateZeroed(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) { releaseZeroed(block, count * sizeof(T)); }
  // A new element is left as it was allocated, that is zero. (So an array must keep its size:
  // one that shrank and grew again would show old values in its new elements.)
  template <typename U>
  void construct(U* element) {
    ::new (static_cast<void*>(element)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* element, Arguments&&... arguments) {
    ::new (static_cast<void*>(element)) U(std::forward<Arguments>(arguments)...);
  }
  friend bool operator==(const ZeroedStorage&, const ZeroedStorage&) { return true; }
};

// The points of a profile, 0 where none has been computed.
using ProfileArray = std::vector<float, ZeroedStorage<float>>;

// Everything one analysis of one discharge produces, and the working quantities the
// engine routines pass to one another. English units: ft, ft/s, cfs.
struct AnalysisResults {
  AnalysisResults();

  // Sets every value back to what a new record holds, keeping the storage of the profile
  // arrays (clearing them costs far more than the analysis of a typical project). Points
  // beyond `pointsWritten` must still be 0: an analysis writes none beyond NSTART and NYW.
  void clear(std::int32_t pointsWritten);

  // Results shown to the user
  float DHW = 0;           // ft, headwater depth above the inlet invert
  float ELEVIC = 0;        // ft, headwater elevation required by inlet control
  float ELEVBC = 0;        // ft, headwater elevation required by break control; 0: none
  float HWElev = 0;        // ft, governing headwater elevation
  float DCRIT = 0;         // ft, critical depth in one barrel, at most CulvertRise
  float DTW = 0;           // ft, tailwater depth above the outlet invert
  float VTW = 0;           // ft/s, tailwater velocity; 0 for a constant tailwater
  std::string JUMP;        // "YES" when a hydraulic jump forms in the barrel, else "NO"
  float STAJUMP = 0;       // ft, station from the inlet where the jump begins
  float LENJUMP = 0;       // ft, length of the jump
  float LENJUMPTrial = 0;  // ft, trial length of the jump test in progress
  float DINLET = 0;        // ft, depth at the inlet
  float DUPPER = 0;        // ft, depth at the upper break
  float DLOWER = 0;        // ft, depth at the lower break
  float VINLET = 0;        // ft/s, velocity at the inlet
  float VUPPER = 0;        // ft/s, velocity at the upper break
  float VLOWER = 0;        // ft/s, velocity at the lower break
  float DOUT = 0;          // ft, outlet depth; CulvertRise exactly when the outlet flows full
  float VOUT = 0;          // ft/s, outlet velocity
  float OUTFROUDE = 0;     // Froude number at the outlet
  float VOUTLET = 0;       // ft/s, velocity where the profile computation ended

  // Water-surface profile, points 1..NYW (element 0 unused)
  ProfileArray YDEPTH;   // ft, depth of each point, from the inlet downstream
  ProfileArray XDIST;    // ft, station of each point measured from the inlet
  std::int32_t NYW = 0;  // number of the last point in use
  float IUPPER = 0;      // point number of the upper break
  float ILOWER = 0;      // point number of the lower break

  // Working quantities of one analysis
  float QBarrel = 0;         // cfs, discharge per barrel
  float InletYn = 0;         // ft, normal depth of the inlet section
  float SteepYn = 0;         // ft, normal depth of the steep section
  float OutletYn = 0;        // ft, normal depth of the outlet section
  float YW = 0;              // ft, running depth of the profile computation
  float XW = 0;              // ft, running station; 10000 stops the stepping of a section
  float DYSTEP = 0;          // ft, signed depth step of the section being stepped
  float YSEQ = 0;            // ft, sequent depth from the jump test
  double XJEND = 0;          // ft, station where the jump ends
  std::int16_t JMPFLAG = 0;  // 3 after a free jump, 2 downstream of a forced jump
  float InletLen = 0;        // ft, length of the inlet section
  float SteepLen = 0;        // ft, length of the steep section
  float OutletLen = 0;       // ft, length of the outlet section
  float InletSlope = 0;      // ft/ft, bed slope of the inlet section
  float SteepSlope = 0;      // ft/ft, bed slope of the steep section
  float OutletSlope = 0;     // ft/ft, bed slope of the outlet section
  std::int32_t NSTART = 1;   // profile points recorded by the barrel analysis
  // The highest profile point the rows of a range run wrote: the largest NSTART or NYW a row
  // left (a row writes none beyond them).
  std::int32_t highestRowPoint = 0;
  int ProfileCase = 0;  // 1 inlet control, 2 from the upper break, 3 tailwater governs
  // The discharge exceeded the capacity of the irregular downstream channel: the tailwater
  // was taken at the top of its section.
  bool TWAboveCapacity = false;

  // Section slopes for display, rounded to four decimals (set from the form's texts)
  double ShownSlopeInlet = 0;
  double ShownSlopeSteep = 0;
  double ShownSlopeOutlet = 0;

 private:
  struct WithoutProfile {};
  explicit AnalysisResults(WithoutProfile) {}
};

inline constexpr int kRatingRows = 11;

// Eleven rows of selected results of a range run, row 0 the minimum discharge.
struct RatingTable {
  std::array<float, kRatingRows> TblDischarge{};       // cfs
  std::array<float, kRatingRows> TblHW{};              // ft, DHW
  std::array<float, kRatingRows> TblIC{};              // ft, ELEVIC
  std::array<float, kRatingRows> TblBC{};              // ft, ELEVBC
  std::array<float, kRatingRows> TblFroude{};          // OUTFROUDE
  std::array<float, kRatingRows> TblCriticalDepth{};   // ft, DCRIT
  std::array<float, kRatingRows> TblOutletDepth{};     // ft, DOUT
  std::array<float, kRatingRows> TblOutletVelocity{};  // ft/s, VOUT
  std::array<float, kRatingRows> TblTW{};              // ft, DTW
  std::array<float, kRatingRows> TblTWVelocity{};      // ft/s, VTW
  std::array<std::string, kRatingRows> TblJump{};      // "YES", "NO", or "NA" for a zero row 0
  std::array<bool, kRatingRows> TblTWAboveCapacity{};  // TWAboveCapacity of each row
};

}  // namespace zelk::model
