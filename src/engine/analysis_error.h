#pragma once

#include <stdexcept>
#include <string>

#include "text/run_time_error.h"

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

// A run-time error in the analysis of one row of a range run, with the row (0 to 10) and
// its discharge (cfs).
class RowAnalysisError : public text::RunTimeError {
 public:
  RowAnalysisError(const text::RunTimeError& error, int row, float discharge)
      : text::RunTimeError(error), m_row(row), m_discharge(discharge) {}

  int row() const { return m_row; }
  float discharge() const { return m_discharge; }

 private:
  int m_row;
  float m_discharge;
};

// The message every run shows when a run-time error ends an analysis.
inline constexpr const char* kAnalysisFailedMessage =
    "ZELK IS UNABLE TO PERFORM TASK, AN ERROR OCCURED DURING PROCESSING";

}  // namespace zelk::engine
