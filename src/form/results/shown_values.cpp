/*
 * Turns what the two result windows show into plain text, aligned for reading or tab-separated for
 * a spreadsheet. Analysis values first become a flat list of ShownValue, which both writers of
 * that window take, so they agree on content and order; the rating table is written straight from
 * its display. No number is worked out or rounded here.
 */
#include "form/results/shown_values.h"

#include <algorithm>

namespace zelk::form {

std::vector<ShownValue> shownValues(const AnalysisDisplay& display) {
  std::vector<ShownValue> values;
  for (const std::string& field : AnalysisDisplay::valueFields()) {
    if (field == "lblSpan" || field == "lblRise") continue;
    const bool isText = field == "lblProject" || field == "lblLocation" || field == "lblDate" ||
                        field == "lblShape" || field == "lblMaterial" || field == "lblInlet";
    ShownValue value{AnalysisDisplay::groupOf(field), AnalysisDisplay::captionOf(field),
                     display.text(field), display.unitOf(field), isText};
    if (field == "lblBarrel") {
      value.value += " - " + display.text("lblSpan") + " X " + display.text("lblRise");
      value.unit = display.lengthUnit();
    }
    values.push_back(std::move(value));
  }
  return values;
}

std::string shownValuesTable(const std::vector<ShownValue>& values) {
  std::size_t captionWidth = 0;
  std::size_t valueWidth = 0;
  for (const ShownValue& value : values) {
    captionWidth = std::max(captionWidth, value.caption.size());
    // Texts do not count towards the width, so a long project name cannot push the number column
    // out.
    if (value.isText) continue;
    valueWidth = std::max(valueWidth, value.value.size());
  }
  std::string text;
  std::string group;
  for (const ShownValue& value : values) {
    // A heading is written when the group differs from the one before, so the values of one group
    // must stand together in the list.
    if (value.group != group) {
      group = value.group;
      if (!text.empty()) text += '\n';
      text += group + '\n';
    }
    std::string line = "  " + value.caption + std::string(captionWidth - value.caption.size(), ' ');
    line += "  ";
    // The sizes are unsigned and would wrap round without this test: at width 6, "12.5" gets 2
    // blanks and a 20-character text gets 0.
    const std::size_t pad = value.value.size() < valueWidth ? valueWidth - value.value.size() : 0;
    // Numbers stand right-aligned as in the window, texts left-aligned.
    if (value.isText) {
      line += value.value;
    } else {
      line += std::string(pad, ' ') + value.value;
      if (!value.unit.empty()) line += ' ' + value.unit;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + '\n';
  }
  return text;
}

std::string ratingTableTabSeparated(const RatingTableDisplay& display) {
  const std::vector<std::string>& columns = RatingTableDisplay::cellArrays();
  // An empty cell after the first still gets its tab, which keeps later unit labels under their
  // headings.
  const auto line = [&](const auto& textOf) {
    std::string text;
    for (const std::string& column : columns) {
      if (!text.empty()) text += '\t';
      text += textOf(column);
    }
    return text + '\n';
  };
  std::string text = line([](const std::string& c) { return RatingTableDisplay::headingOf(c); });
  text += line([&](const std::string& c) { return display.unitOf(c); });
  for (std::size_t row = 0; row < model::kRatingRows; ++row) {
    text += line([&](const std::string& c) { return display.column(c)[row]; });
  }
  return text;
}

std::string shownValuesTabSeparated(const std::vector<ShownValue>& values) {
  std::string text;
  for (const ShownValue& value : values) {
    text += value.caption + '\t' + value.value + '\t' + value.unit + '\n';
  }
  return text;
}

}  // namespace zelk::form
