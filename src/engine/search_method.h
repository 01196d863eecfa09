#pragma once

namespace zelk::engine::detail {

// How the engine's fixed-step searches (the prismatic tailwater walk, the normal-depth walks,
// the inlet-control trial discharges) find their answers. The fast searches give the answers
// of the plain walks bit for bit; the plain walks stay callable so that tests and benchmarks
// can compare the two.
enum class SearchMethod { Fast, Plain };

// Chooses the method for every analysis that starts afterwards, in every thread.
void setSearchMethod(SearchMethod method);
SearchMethod searchMethod();

}  // namespace zelk::engine::detail
