#pragma once

// The sizing search between JavaScript and the module: the request read from the criteria
// object of size() (the names of zelk-cli size's options and of the sizing object's
// "criteria"), and the whole result of a search as a record that one module instance hands
// to another (a Web Worker's search to the page's sizing window) with nothing lost.

#include <emscripten/val.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "scripting/value.h"
#include "sizing/culvert_sizing.h"
#include "text/code_page.h"

namespace zelk::wasm {

namespace sizing_detail {

using emscripten::val;

inline constexpr const char* kShapeNames[] = {"entered", "box", "pipe", "both"};
inline constexpr const char* kInletNames[] = {"entered", "all"};

// A number of the record: a double (a float's value exactly), or nothing for null.
inline double numberOf(const val& value) {
  return value.isNumber() ? value.as<double>() : std::numeric_limits<double>::quiet_NaN();
}

inline std::optional<double> limitOf(const val& value) {
  if (!value.isNumber()) return std::nullopt;
  return value.as<double>();
}

inline scripting::Value limitValue(const std::optional<double>& limit) {
  return limit ? scripting::Value(*limit) : scripting::Value();
}

// A project text of the record (an inlet, a material), back to the single bytes it was.
inline std::string projectTextOf(const val& value) {
  return text::projectTextOfUtf8(value.as<std::string>()).value_or(std::string());
}

}  // namespace sizing_detail

// The request of a criteria object that zelk_api.js has checked and completed: numbers or
// null for hw_max, hwd_max, vout_max, vout_min and froude_max, jump_in_barrel true or false,
// barrels_max a whole number from 1 to kMostBarrels, shape and inlets their names, sizes the
// bytes of a size list or null. Returns the message of a size list that cannot be read.
inline std::optional<std::string> readRequest(const emscripten::val& criteria,
                                              sizing::SizingRequest& request) {
  using sizing_detail::limitOf;
  sizing::Criteria& c = request.criteria;
  c.headwaterElevationMax = limitOf(criteria["hw_max"]);
  c.headwaterRatioMax = limitOf(criteria["hwd_max"]);
  c.outletVelocityMax = limitOf(criteria["vout_max"]);
  c.outletVelocityMin = limitOf(criteria["vout_min"]);
  c.jumpInBarrel = criteria["jump_in_barrel"].as<bool>();
  c.outletFroudeMax = limitOf(criteria["froude_max"]);
  request.barrelsMax = criteria["barrels_max"].as<int>();
  const std::string shape = criteria["shape"].as<std::string>();
  for (std::size_t i = 0; i < std::size(sizing_detail::kShapeNames); ++i) {
    if (shape == sizing_detail::kShapeNames[i]) request.shapes = static_cast<sizing::Shapes>(i);
  }
  request.inlets =
      criteria["inlets"].as<std::string>() == "all" ? sizing::Inlets::All : sizing::Inlets::Entered;
  const emscripten::val sizes = criteria["sizes"];
  if (sizes.isNull() || sizes.isUndefined()) return std::nullopt;
  try {
    request.sizes = sizing::readSizeList(sizes.as<std::string>());
  } catch (const sizing::SizeListError& error) {
    return std::string("sizes: ") + error.what();
  }
  return std::nullopt;
}

// The criteria object of a request, for size(): the list's bytes as `sizes`.
inline emscripten::val criteriaObject(const sizing::SizingRequest& request,
                                      const std::string& sizeList) {
  using emscripten::val;
  const sizing::Criteria& c = request.criteria;
  const auto limit = [](const std::optional<double>& value) {
    return value ? val(*value) : val::null();
  };
  val criteria = val::object();
  criteria.set("hw_max", limit(c.headwaterElevationMax));
  criteria.set("hwd_max", limit(c.headwaterRatioMax));
  criteria.set("vout_max", limit(c.outletVelocityMax));
  criteria.set("vout_min", limit(c.outletVelocityMin));
  criteria.set("jump_in_barrel", c.jumpInBarrel);
  criteria.set("froude_max", limit(c.outletFroudeMax));
  criteria.set("barrels_max", request.barrelsMax);
  criteria.set("shape", sizing_detail::kShapeNames[static_cast<int>(request.shapes)]);
  criteria.set("inlets", sizing_detail::kInletNames[static_cast<int>(request.inlets)]);
  if (request.sizes) {
    criteria.set("sizes", val::global("Uint8Array")
                              .new_(emscripten::typed_memory_view(
                                  sizeList.size(),
                                  reinterpret_cast<const unsigned char*>(sizeList.data()))));
  } else {
    criteria.set("sizes", val::null());
  }
  return criteria;
}

// The record of a search as JSON text: its request, then each candidate as a list of its
// edits, its run's values and its checks, every float and double written as the double it is
// (a float's value is a double exactly), so that JSON.parse gives each back unchanged.
inline std::string recordOf(const sizing::SizingResult& result,
                            const sizing::SizingRequest& request) {
  using scripting::Value;
  using sizing_detail::limitValue;
  Value record = Value::object();
  record.add("format", "zelk sizing record 1");
  record.add("units", result.units == model::UnitSystem::Metric ? "metric" : "english");
  const sizing::Criteria& c = result.criteria;
  Value& criteria = record.add("criteria", Value::array());
  for (const auto& limit :
       {c.headwaterElevationMax, c.headwaterRatioMax, c.outletVelocityMax, c.outletVelocityMin}) {
    criteria.push(limitValue(limit));
  }
  criteria.push(c.jumpInBarrel);
  criteria.push(limitValue(c.outletFroudeMax));
  record.add("barrelsMax", request.barrelsMax);
  record.add("shapes", static_cast<int>(request.shapes));
  record.add("inlets", static_cast<int>(request.inlets));
  if (request.sizes) {
    Value& sizes = record.add("sizes", Value::array());
    for (const sizing::BarrelSize& size : *request.sizes) {
      Value& entry = sizes.push(Value::array());
      entry.push(size.shape == sizing::Shape::Box);
      entry.push(size.span);
      entry.push(size.rise);
    }
  } else {
    record.add("sizes", Value());
  }
  Value& candidates = record.add("candidates", Value::array(result.candidates.size()));
  for (const sizing::Candidate& candidate : result.candidates) {
    Value& entry = candidates.push(Value::array(21));
    const sizing::CandidateEdits& edits = candidate.edits;
    entry.push(edits.size.shape == sizing::Shape::Box);
    entry.push(edits.size.span);
    entry.push(edits.size.rise);
    entry.push(edits.barrels);
    entry.push(edits.inlet);
    entry.push(edits.material);
    entry.push(candidate.totalArea);
    entry.push(candidate.completed);
    entry.push(scripting::SystemText{candidate.message});
    for (const float value : {candidate.DHW, candidate.HWElev, candidate.VOUT, candidate.OUTFROUDE,
                              candidate.STAJUMP, candidate.LENJUMP, candidate.DOUT}) {
      entry.push(static_cast<double>(value));
    }
    entry.push(candidate.JUMP);
    entry.push(static_cast<double>(candidate.rise));
    entry.push(static_cast<double>(candidate.barrelLength));
    entry.push(candidate.isFeasible);
    Value& checks = entry.push(Value::array());
    for (const sizing::Check& check : candidate.checks) {
      Value& item = checks.push(Value::array());
      item.push(static_cast<int>(check.criterion));
      item.push(check.isMet);
      item.push(limitValue(check.margin));
    }
  }
  record.add("chosen", result.chosen ? Value(static_cast<int>(*result.chosen)) : Value());
  record.add("governing", result.governing ? Value(static_cast<int>(*result.governing)) : Value());
  record.add("complete", result.isComplete);
  return scripting::toJson(record);
}

// The result and request of a record (the object JSON.parse made of recordOf's text); false
// for an object that is no such record.
inline bool readRecord(const emscripten::val& record, sizing::SizingResult& result,
                       sizing::SizingRequest& request) {
  using emscripten::val;
  using sizing_detail::limitOf;
  using sizing_detail::numberOf;
  if (!record.isArray() && record.typeOf().as<std::string>() != "object") return false;
  if (record["format"].typeOf().as<std::string>() != "string" ||
      record["format"].as<std::string>() != "zelk sizing record 1") {
    return false;
  }
  result = {};
  request = {};
  result.units = record["units"].as<std::string>() == "metric" ? model::UnitSystem::Metric
                                                               : model::UnitSystem::English;
  const val criteria = record["criteria"];
  sizing::Criteria& c = result.criteria;
  c.headwaterElevationMax = limitOf(criteria[0]);
  c.headwaterRatioMax = limitOf(criteria[1]);
  c.outletVelocityMax = limitOf(criteria[2]);
  c.outletVelocityMin = limitOf(criteria[3]);
  c.jumpInBarrel = criteria[4].as<bool>();
  c.outletFroudeMax = limitOf(criteria[5]);
  request.criteria = c;
  request.barrelsMax = record["barrelsMax"].as<int>();
  request.shapes = static_cast<sizing::Shapes>(record["shapes"].as<int>());
  request.inlets = static_cast<sizing::Inlets>(record["inlets"].as<int>());
  const val sizes = record["sizes"];
  if (sizes.isArray()) {
    std::vector<sizing::BarrelSize> listed;
    const int count = sizes["length"].as<int>();
    for (int i = 0; i < count; ++i) {
      const val size = sizes[i];
      listed.push_back({size[0].as<bool>() ? sizing::Shape::Box : sizing::Shape::Pipe,
                        size[1].as<std::string>(), size[2].as<std::string>()});
    }
    request.sizes = std::move(listed);
  }
  const val candidates = record["candidates"];
  const int count = candidates["length"].as<int>();
  result.candidates.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const val entry = candidates[i];
    sizing::Candidate candidate;
    candidate.edits.size = {entry[0].as<bool>() ? sizing::Shape::Box : sizing::Shape::Pipe,
                            entry[1].as<std::string>(), entry[2].as<std::string>()};
    candidate.edits.barrels = entry[3].as<int>();
    candidate.edits.inlet = sizing_detail::projectTextOf(entry[4]);
    candidate.edits.material = sizing_detail::projectTextOf(entry[5]);
    candidate.totalArea = numberOf(entry[6]);
    candidate.completed = entry[7].as<bool>();
    candidate.message = entry[8].as<std::string>();
    float* values[] = {&candidate.DHW,       &candidate.HWElev,  &candidate.VOUT,
                       &candidate.OUTFROUDE, &candidate.STAJUMP, &candidate.LENJUMP,
                       &candidate.DOUT};
    for (std::size_t v = 0; v < std::size(values); ++v) {
      *values[v] = static_cast<float>(numberOf(entry[9 + v]));
    }
    candidate.JUMP = entry[16].as<std::string>();
    candidate.rise = static_cast<float>(numberOf(entry[17]));
    candidate.barrelLength = static_cast<float>(numberOf(entry[18]));
    candidate.isFeasible = entry[19].as<bool>();
    const val checks = entry[20];
    const int checkCount = checks["length"].as<int>();
    for (int k = 0; k < checkCount; ++k) {
      const val check = checks[k];
      candidate.checks.push_back({static_cast<sizing::Criterion>(check[0].as<int>()),
                                  check[1].as<bool>(), limitOf(check[2])});
    }
    result.candidates.push_back(std::move(candidate));
  }
  if (record["chosen"].isNumber()) {
    result.chosen = static_cast<std::size_t>(record["chosen"].as<int>());
  }
  if (record["governing"].isNumber()) {
    result.governing = static_cast<sizing::Criterion>(record["governing"].as<int>());
  }
  result.isComplete = record["complete"].as<bool>();
  return true;
}

}  // namespace zelk::wasm
