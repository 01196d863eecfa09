#pragma once

#include <string>

#include "form/input/input_form.h"
#include "model/analysis_results.h"
#include "reports/report_surface.h"

namespace zelk::reports {

// The input data report: everything on the input form as it stands, grouped as on the
// form, with the three section slopes (which the caller has just worked out from the
// form's profile fields). Paper: portrait, 11-point Courier New; preview: 8-point, half
// rows. Values stand right-aligned in 30 columns at column 38, the inlet type at 48.
void drawInputReport(ReportSurface& surface, ReportTarget target, const form::InputForm& form,
                     const model::AnalysisResults& slopes, const std::string& organisation);

// The value of a number field with its unit: the text with two decimals (English) or three
// (metric), a space and the unit label; an empty text gives the unit label alone.
std::string unitFormat(const std::string& text, model::UnitSystem units);

}  // namespace zelk::reports
