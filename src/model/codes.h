#pragma once

namespace zelk::model {

// Choices are held as floats with small whole values and compared exactly.
namespace code {
// CulvertShape and ShapeOption
inline constexpr float kCircularPipe = 1.0f;
inline constexpr float kConcreteBox = 2.0f;
// TWType and TWOption
inline constexpr float kConstantTailwater = 1.0f;
inline constexpr float kPrismaticChannel = 2.0f;
inline constexpr float kIrregularChannel = 3.0f;
// TWShape
inline constexpr float kRectangle = 1.0f;
inline constexpr float kTrapezoid = 2.0f;
inline constexpr float kTriangle = 3.0f;
inline constexpr float kCircle = 6.0f;
// ProfileType
inline constexpr float kSingleBrokenBack = 1.0f;
inline constexpr float kDoubleBrokenBack = 2.0f;
// MaterialCode
inline constexpr float kConcrete = 1.0f;
inline constexpr float kCorrugatedMetal = 2.0f;
inline constexpr float kCorrugatedAluminium = 3.0f;
}  // namespace code

// The unit system a form is read and shown in; the engine always works in English units.
enum class UnitSystem { English = 1, Metric = 2 };

// Which run filled the results last: the analysis window's return button goes back to the
// input form after a design run and to the rating table after a range run.
enum class RunKind { Range = 0, Design = 1 };

}  // namespace zelk::model
