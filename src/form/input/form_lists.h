#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::form {

// The fixed choices of the input form's four lists.

// Downstream channel shapes, in list order: "Trapezoid", "Rectangle", "Triangle".
std::span<const std::string_view> channelShapeEntries();
// Pipe materials: "Concrete", "Corr. Metal Pipe", "Corr. Alum. Pipe".
std::span<const std::string_view> pipeMaterialEntries();

struct ChannelMaterial {
  std::string_view entry;
  std::string_view roughnessText;  // what choosing the entry puts into the roughness field
};
// The eleven downstream channel materials with their roughness, in list order.
std::span<const ChannelMaterial> channelMaterialEntries();

// The inlet type texts offered for a box, or for a pipe of the given material text.
std::vector<std::string> boxInletEntries();
std::vector<std::string> pipeInletEntries(std::string_view materialText);

// The shape code of a channel shape entry: 1 rectangle, 2 trapezoid (or no entry), 3 triangle.
float channelShapeCode(std::string_view entry);

inline constexpr std::string_view kDefaultBoxInlet = "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)";
inline constexpr std::string_view kDefaultPipeInlet = "Flared End Section";
inline constexpr std::string_view kDefaultChannelMaterial = "Minor stream, n = 0.035";

}  // namespace zelk::form
