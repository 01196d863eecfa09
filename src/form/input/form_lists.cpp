/*
 * Supplies the choices of the input form's lists. Shapes, pipe materials and channel materials are
 * constant tables, while the inlet texts are copied out of the engine's inlet tables at each call,
 * so that what is offered here can be looked up there again. A chosen shape goes back as a text
 * and is turned into the record's number.
 */
#include "form/input/form_lists.h"

#include <array>

#include "engine/inlet_table.h"
#include "model/codes.h"

namespace zelk::form {

namespace {

constexpr std::array<std::string_view, 3> kShapes{"Trapezoid", "Rectangle", "Triangle"};
constexpr std::array<std::string_view, 3> kMaterials{"Concrete", "Corr. Metal Pipe",
                                                     "Corr. Alum. Pipe"};
// The second text is what lands in the roughness field, so "n = 0.040" puts in "0.04". Two entries
// share 0.035 and two share 0.04: a search by roughness meets the earlier one first.
constexpr std::array<ChannelMaterial, 11> kChannelMaterials{{
    {"Concrete, n = 0.012", "0.012"},
    {"Weathered earth, n = 0.022", "0.022"},
    {"Short grass, n = 0.027", "0.027"},
    {"Grass, some weeds, n = 0.030", "0.03"},
    {"Stony bottom, weedy banks, n = 0.035", "0.035"},
    {"Cobble bottom, clean sides, n = 0.040", "0.04"},
    {"Rock, jagged and irregular, n = 0.040", "0.04"},
    {"High dense weeds, n = 0.080", "0.08"},
    {"Clean bottom, brush on sides, n = 0.050", "0.05"},
    {"Minor stream, n = 0.035", "0.035"},
    {"Minor stream, very weedy, n = 0.100", "0.1"},
}};

std::vector<std::string> namesOf(std::span<const engine::InletType> inlets) {
  std::vector<std::string> names;
  names.reserve(inlets.size());
  for (const engine::InletType& inlet : inlets) names.emplace_back(inlet.name);
  return names;
}

}  // namespace

std::span<const std::string_view> channelShapeEntries() { return kShapes; }
std::span<const std::string_view> pipeMaterialEntries() { return kMaterials; }
std::span<const ChannelMaterial> channelMaterialEntries() { return kChannelMaterials; }

std::vector<std::string> boxInletEntries() { return namesOf(engine::boxInletTypes()); }

std::vector<std::string> pipeInletEntries(std::string_view materialText) {
  return namesOf(engine::pipeInletTypes(materialText));
}

float channelShapeCode(std::string_view entry) {
  if (entry == "Rectangle") return model::code::kRectangle;
  if (entry == "Triangle") return model::code::kTriangle;
  return model::code::kTrapezoid;
}

}  // namespace zelk::form
