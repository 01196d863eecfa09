#pragma once

#include <stdexcept>
#include <string>

namespace zelk::engine {

// A run stopped by one of its checks (discharge or station order, the slope limit, an
// irregular channel that cannot be used). The message is shown as it stands; `focusField`
// names the input field that gets the focus ("txtDesDischarge"...), empty for none.
class AnalysisInputError : public std::runtime_error {
 public:
  enum class Kind { Check, Slope, Data };
  AnalysisInputError(Kind kind, const std::string& message, std::string focusField = {})
      : std::runtime_error(message), m_kind(kind), m_focusField(std::move(focusField)) {}

  Kind kind() const { return m_kind; }
  const std::string& focusField() const { return m_focusField; }

 private:
  Kind m_kind;
  std::string m_focusField;
};

// The message every run shows when a run-time error ends an analysis.
inline constexpr const char* kAnalysisFailedMessage =
    "ZELK IS UNABLE TO PERFORM TASK, AN ERROR OCCURED DURING PROCESSING";

}  // namespace zelk::engine
