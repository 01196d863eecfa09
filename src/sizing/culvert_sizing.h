#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/codes.h"

namespace zelk::form {
class InputForm;
}  // namespace zelk::form

namespace zelk::sizing {

// Sizing a culvert: the entered project tried with every standard barrel (or the user's own
// sizes) of its shape or both shapes, one to N barrels, its inlet or every inlet offered, each
// candidate analysed by the design run exactly as the project with those edits typed into its
// input form would be; the choice is the feasible candidate of the smallest total opening.

enum class Shape { Box, Pipe };

// A barrel size as typed into the input form, in the project's units (ft or m): the span
// and rise of a box, or the diameter of a pipe (`span`, `rise` empty).
struct BarrelSize {
  Shape shape = Shape::Box;
  std::string span;
  std::string rise;

  bool operator==(const BarrelSize&) const = default;
};

// The full opening of one barrel of that size, in ft² or m².
double barrelArea(const BarrelSize& size);

// The standard sizes of a shape in a unit system, smallest first. English: boxes 3 to 12 ft
// wide by 1 ft, each 2 ft high up to its width by 1 ft; pipes of 12 to 36 in by 3 in, then to
// 144 in by 6 in. Metric: boxes 0.9 to 3.6 m wide by 0.3 m, each 0.6 m high up to its width
// by 0.3 m; pipes of 300 to 900 mm by 75 mm, to 1800 mm by 150 mm, then to 3600 mm by 300 mm.
std::vector<BarrelSize> standardSizes(Shape shape, model::UnitSystem units);

// A list of sizes that cannot be read: the message names the line.
class SizeListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the user's own sizes: a CSV text of one size a line, "box,SPAN,RISE" or
// "pipe,DIAMETER" (shape names in any case, blanks around fields, an optional header line
// "shape,..."), numbers of digits and one point as the input form takes them. Throws
// SizeListError for a line that is none of these, or a list without a size.
std::vector<BarrelSize> readSizeList(std::string_view text);

// What the engineer asks of a design, each optional, checked at the design discharge. Limits
// are in the project's units: elevation ft or m, velocity ft/s or m/s.
struct Criteria {
  std::optional<double> headwaterElevationMax;  // HWElev at most this
  std::optional<double> headwaterRatioMax;      // DHW over the barrel's rise or diameter
  std::optional<double> outletVelocityMax;      // VOUT at most this
  std::optional<double> outletVelocityMin;      // VOUT at least this
  bool jumpInBarrel = false;  // JUMP "YES", and STAJUMP + LENJUMP within the barrel's length
  // OUTFROUDE at most this; a full outlet counts with the number its run computes.
  std::optional<double> outletFroudeMax;
};

// The criteria by the names zelk-cli, the Python module and the JSON objects give them.
enum class Criterion { HeadwaterElevation, HeadwaterRatio, VelocityMax, VelocityMin, Jump, Froude };
inline constexpr Criterion kCriteria[] = {
    Criterion::HeadwaterElevation, Criterion::HeadwaterRatio, Criterion::VelocityMax,
    Criterion::VelocityMin,        Criterion::Jump,           Criterion::Froude};
// "hw_max", "hwd_max", "vout_max", "vout_min", "jump_in_barrel", "froude_max".
const char* criterionName(Criterion criterion);
// The criteria given, in the order above.
std::vector<Criterion> criteriaGiven(const Criteria& criteria);
// The limit of a criterion given (0 for the jump, which has none).
double criterionLimit(Criterion criterion, const Criteria& criteria);

enum class Shapes { Entered, Box, Pipe, Both };
enum class Inlets { Entered, All };

// The most barrels a search tries side by side.
inline constexpr int kMostBarrels = 20;

struct SizingRequest {
  Criteria criteria;
  int barrelsMax = 4;
  Shapes shapes = Shapes::Entered;
  Inlets inlets = Inlets::Entered;
  // The user's own sizes, in place of the standard ones of the shapes asked for (a size of a
  // shape not asked for is passed over).
  std::optional<std::vector<BarrelSize>> sizes;
};

// One design to try: what is typed into the entered project's input form.
struct CandidateEdits {
  BarrelSize size;
  int barrels = 1;
  std::string inlet;  // the inlet type's list text
  // A pipe's material: the one entered, or "Concrete" when the entered project is a box.
  std::string material;

  bool operator==(const CandidateEdits&) const = default;
};

// The edits of a candidate given by its numbers, as a host holds them (the sizes typed as
// their shortest decimals).
CandidateEdits candidateEdits(Shape shape, double span, double rise, int barrels, std::string inlet,
                              std::string material);

// The pipe material a box project's pipes are tried in (a box is concrete).
inline constexpr const char* kMaterialOfPipesForABox = "Concrete";

// One edit of the input form as a user makes it: a round button pressed (`name` the option,
// "box" or "pipe"), a list's entry chosen (`name` the list, `text` the entry) or a field typed
// (`name` the field, entered, given `text` and left).
struct TypedEdit {
  enum class Kind { Option, ListEntry, FieldText };
  Kind kind = Kind::Option;
  std::string name;
  std::string text;

  bool operator==(const TypedEdit&) const = default;
};

// Types a candidate into an input form as a user would: the shape's round button (and for a
// pipe the material, where the list does not show it or offers no inlet yet), the size
// fields, the number of barrels and the inlet list. Returns the refusal of a field or list
// that does not take the edit (nothing changed beyond the edits before it). `made`, when
// given, receives each edit as it is made, for a host that writes the user's edits down.
std::optional<std::string> applyCandidate(form::InputForm& input, const CandidateEdits& edits,
                                          std::vector<TypedEdit>* made = nullptr);

// How one criterion came out: met or not, and by how much in the criterion's unit (positive
// when met): the limit's distance from the value; for the jump, the barrel's length beyond the
// jump's end, nothing when no jump forms.
struct Check {
  Criterion criterion = Criterion::HeadwaterElevation;
  bool isMet = false;
  std::optional<double> margin;
};

struct Candidate {
  CandidateEdits edits;
  double totalArea = 0;  // barrels x the full opening of one, ft² or m²
  // The design run: its message when it did not complete (a check or the analysis failed).
  bool completed = false;
  std::string message;
  // What the run gave, the engine's values (English units).
  float DHW = 0, HWElev = 0, VOUT = 0, OUTFROUDE = 0, STAJUMP = 0, LENJUMP = 0, DOUT = 0;
  std::string JUMP;
  float rise = 0;             // ft, CulvertRise: the box's rise or the pipe's diameter
  float barrelLength = 0;     // ft, InletLen + SteepLen + OutletLen
  std::vector<Check> checks;  // one per criterion given
  bool isFeasible = false;    // completed and meeting every criterion

  std::vector<Criterion> fails() const;
};

struct SizingResult {
  model::UnitSystem units = model::UnitSystem::English;
  Criteria criteria;
  // Every candidate tried, in the order of choice: total opening, then barrels, then
  // headwater elevation (runs that failed after those that completed), then as generated.
  std::vector<Candidate> candidates;
  std::optional<std::size_t> chosen;   // the first feasible candidate
  std::optional<Criterion> governing;  // of the chosen one: the criterion of least margin
  bool isComplete = true;              // false when the search was stopped
};

// The candidates of a request for a project, in the order generated: shape (the entered one
// first), size, barrels, inlet. The project is the session's input form as entered; the
// inlet of a shape that is not the entered one is the one its round button chooses.
std::vector<CandidateEdits> candidatesOf(std::string_view projectBytes, bool metric,
                                         const SizingRequest& request);

// Runs the search on the bytes of the entered project (as its file holds it, or as
// form::Session::projectBytes gives the form), opened in metric when `metric`: each candidate in a
// fresh session that opens those bytes, takes the candidate's edits and runs the design run, on up
// to `jobs` threads. `done`, when given, counts the candidates analysed as they finish; `control`
// may stop the search (the result is then not complete and has no choice).
SizingResult sizeCulvert(std::string_view projectBytes, bool metric, const SizingRequest& request,
                         const std::string& today, int jobs = 1,
                         const std::function<bool()>& stopRequested = {},
                         std::atomic<std::size_t>* done = nullptr);

}  // namespace zelk::sizing
