#pragma once

namespace zelk::engine::elementary {

// The elementary functions of the engine, our own rather than the C library's: glibc's and
// the WebAssembly build's libm (musl's) give different last bits for many arguments, and the
// C library may pick another implementation on another processor. These work in
// double-double arithmetic (a value as the sum of two doubles) with additions,
// multiplications, divisions and square roots only, each exactly rounded by IEEE 754 on
// every platform, so every build gives the same bits. Each result is the correctly rounded
// value but where the exact value lies within about 2^-65 (relative) of a half-way point
// between two doubles, which is as close to the correctly rounded value as the C library
// comes. Arguments are those the engine meets: finite, the angles of sin and tan within a
// few thousand radians.

// base ^ exponent, as std::pow for finite arguments: a negative base takes an integer
// exponent (otherwise NaN), 0 to a negative power is infinity, beyond the range infinity.
double pow(double base, double exponent);
// e ^ x; infinity beyond about 709.78, 0 below about -745.13.
double exp(double x);
double sin(double x);
double tan(double x);
// arcsine of x in [-1, 1] (NaN outside), in [-pi/2, pi/2].
double asin(double x);
// arctangent, in (-pi/2, pi/2).
double atan(double x);

}  // namespace zelk::engine::elementary
