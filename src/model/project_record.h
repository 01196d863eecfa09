#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/codes.h"

namespace zelk::model {

inline constexpr int kMaxIrregularPoints = 15;

// Every input of one culvert design. During an analysis all lengths, elevations and
// discharges are in English units (ft, cfs); the irregular channel coordinates stay in
// the units they were entered in (the run hands the engine a converted copy).
struct ProjectRecord {
  // Project identification
  std::string ProjectName;  // project description
  std::string StationText;  // station or location of the culvert
  std::string DateText;     // date of the design

  // Discharges and barrels
  float MinDischarge = 0;  // cfs, smallest discharge of the rating table
  float DesDischarge = 0;  // cfs, design discharge
  float MaxDischarge = 0;  // cfs, largest discharge of the rating table
  float Barrels = 0;       // number of identical barrels
  float Q = 0;             // cfs, total discharge being analysed (set by the driver)

  // Profile of the culvert invert
  float ProfileType = code::kDoubleBrokenBack;  // 1 single, 2 double broken-back
  float InletSta = 0;                           // ft, inlet station
  float InletElev = 0;                          // ft, inlet invert elevation
  float UpperSta = 0;                           // ft, upper break station
  float UpperElev = 0;                          // ft, upper break invert elevation
  float LowerSta = 0;                           // ft, lower break station
  float LowerElev = 0;                          // ft, lower break invert elevation
  float OutletSta = 0;                          // ft, outlet station
  float OutletElev = 0;                         // ft, outlet invert elevation
  float InletStaEntered = 0;                    // ft, inlet station as entered, before the shift

  // Barrel
  float CulvertShape = code::kConcreteBox;  // 1 circular pipe, 2 concrete box
  float Diameter = 0;                       // ft, pipe diameter
  float Span = 0;                           // ft, inside width of one box barrel
  float Rise = 0;                           // ft, inside height of the box
  float CulvertSpan = 0;                    // ft, Diameter for a pipe, Span for a box
  float CulvertRise = 0;                    // ft, Diameter for a pipe, Rise for a box
  float MaterialCode = 0;                   // 1 concrete, 2 corr. metal, 3 corr. aluminium
  float BarrelN = 0.012f;                   // Manning n of the inlet and steep sections
  float OutletN = 0.012f;                   // Manning n of the outlet section
  std::string InletName;                    // list text of the chosen inlet type
  float Ke = 0;                             // entrance-loss coefficient
  float Ks = 0;                             // slope coefficient of the inlet rating
  float PolyA = 0;                          // inlet rating: constant term
  float PolyB = 0;                          // inlet rating: coefficient of X
  float PolyC = 0;                          // inlet rating: coefficient of X^2
  float PolyD = 0;                          // inlet rating: coefficient of X^3
  float PolyE = 0;                          // inlet rating: coefficient of X^4
  float PolyF = 0;                          // inlet rating: coefficient of X^5

  // Tailwater
  float TWType = code::kPrismaticChannel;  // 1 constant, 2 prismatic, 3 irregular channel
  float TWElev = 0;                        // ft, tailwater elevation (input or computed)
  float TWShape = code::kTrapezoid;        // 1 rectangle, 2 trapezoid, 3 triangle, 6 circle
  float TWBottom = 0;                      // ft, bottom width
  float TWLeftSide = 0;                    // H:1V, left side slope
  float TWRightSide = 0;                   // H:1V, right side slope
  float TWDiameter = 0;                    // ft, diameter of a circular channel
  float TWSlope = 0;                       // ft/ft, bed slope of the downstream channel
  float TWRough = 0.035f;                  // Manning n of the downstream channel

  // Irregular downstream channel; coordinates are numbered 1..15 (element 0 unused)
  std::int16_t IrrCount = 0;                             // coordinates in use
  std::array<float, kMaxIrregularPoints + 1> IrrSta{};   // station of each coordinate
  std::array<float, kMaxIrregularPoints + 1> IrrElev{};  // ground elevation of each coordinate
  std::int16_t IrrLeftBank = 0;                          // coordinate number of the left bank
  std::int16_t IrrRightBank = 0;                         // coordinate number of the right bank
  std::array<float, 4> IrrN{};  // Manning n: [1] left overbank, [2] main, [3] right overbank
  float IrrSlope = 0;           // ft/ft, channel slope
  std::int16_t IrrOption = 0;   // 1 left+main, 2 both overbanks+main, 3 right+main, 4 main
  // ft, the English coordinates that metric IrrSta and IrrElev were converted from (read
  // from the file or held before the switch to metric); each counts only while the metric
  // value is still its conversion (see irregularFeet), so surveyed ground round-trips
  // exactly through unit switches, saves and runs.
  std::array<float, kMaxIrregularPoints + 1> IrrStaFeet{};
  std::array<float, kMaxIrregularPoints + 1> IrrElevFeet{};

  // The input form's option codes, kept apart from the analysis codes above
  float TWOption = code::kPrismaticChannel;  // 1 constant, 2 downstream channel, 3 irregular
  float ShapeOption = code::kConcreteBox;    // 1 circular pipe, 2 concrete box

  // Engine constants kept beside the record
  double Gravity = 32.2;   // ft/s^2, in Froude numbers
  double ManningC = 1.49;  // unit constant of Manning's equation in friction slopes
};

// Whether an irregular channel's subchannel option (IrrOption) takes in the left or the
// right overbank beside the main channel.
inline bool usesLeftOverbank(int option) { return option == 1 || option == 2; }
inline bool usesRightOverbank(int option) { return option == 2 || option == 3; }

}  // namespace zelk::model
