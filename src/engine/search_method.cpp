/*
 * Holds one process-wide atomic switch between the search methods; relaxed ordering is enough
 * because no other data is published through it.
 */
#include "engine/search_method.h"

#include <atomic>

namespace zelk::engine::detail {

namespace {
std::atomic<SearchMethod> chosenMethod{SearchMethod::Fast};
}  // namespace

void setSearchMethod(SearchMethod method) { chosenMethod.store(method, std::memory_order_relaxed); }

SearchMethod searchMethod() { return chosenMethod.load(std::memory_order_relaxed); }

}  // namespace zelk::engine::detail
