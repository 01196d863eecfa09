#pragma once

namespace zelk::engine::elementary {

// The elementary functions of the engine, our own rather than the C library's: glibc's and
// the WebAssembly build's libm (musl's) give different last bits for many arguments, and the
// C library may pick another implementation on another processor. These work in double and
// double-double arithmetic (a value as the sum of two doubles) with additions,
// multiplications, divisions and square roots only, each exactly rounded by IEEE 754 on
// every platform, so every build gives the same bits. Each result is the correctly rounded
// value but where the exact value lies within 2^-65 (relative) of a half-way point between
// two doubles (a fast phase that bounds its error decides the rounding, and where it cannot,
// an accurate phase to about 2^-100 does), for every argument: special values, signed zeros
// and infinities as std::pow and friends give them, subnormal results rounded once.

// base ^ exponent, as std::pow: a negative base takes an integer exponent (otherwise NaN),
// 0 to a negative power is infinity (negative for -0 and an odd exponent), beyond the range
// infinity.
double pow(double base, double exponent);
// e ^ x; infinity beyond about 709.78, 0 below about -745.13.
double exp(double x);
// sin x and tan x for any finite x (NaN for infinities), the angle reduced exactly.
double sin(double x);
double tan(double x);
// arcsine of x in [-1, 1] (NaN outside), in [-pi/2, pi/2].
double asin(double x);
// arctangent, in [-pi/2, pi/2].
double atan(double x);

namespace detail {
// Whether the functions run the build with fused multiply-add (x86-64 processors that have
// it). For tests: usePortableProducts(true) takes the build without, false the choice again.
bool usesFusedMultiplyAdd();
void usePortableProducts(bool portable);
}  // namespace detail

}  // namespace zelk::engine::elementary
