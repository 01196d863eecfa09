#pragma once

namespace zelk::text {

// std::bit_cast, which the WebAssembly build's libc++ 13 lacks: the bits of a value read as
// another type of the same size.
template <typename To, typename From>
constexpr To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

}  // namespace zelk::text
