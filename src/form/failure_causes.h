#pragma once

#include <string>
#include <string_view>

#include "model/project_record.h"

namespace zelk::form {

class InputForm;

// Why a step failed, where the cause can be traced: a second paragraph under the program's
// own message in the windows, a key of its own for zelk-cli and the Python module.

// What a project file that cannot be read has wrong, where the reader met it, for the
// failure's description: "line 3, item 5 (Channel Bottom Width): "abc" is not a number",
// "the file ends before line 6, item 2 (Culvert Shape option)"; empty when it cannot be said.
std::string readFailureCause(std::string_view bytes, const std::string& description);

// What made a design or range run fail, as the input form and the record it read show it:
// "Number of Barrels is 0", "Barrel Rise is empty", "Barrel Roughness Coefficient is 0",
// "the left bank (coordinate 7) lies right of the water: ..."; empty when nothing is found.
// `description` is the failure's (the engine's) description.
std::string runFailureCause(const InputForm& input, const model::ProjectRecord& record,
                            const std::string& description);

}  // namespace zelk::form
