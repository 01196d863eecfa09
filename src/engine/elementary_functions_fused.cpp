// The elementary functions' bodies compiled with fused multiply-add (-mfma), chosen at run
// time by elementary_functions.cpp where the processor has it.
#include "engine/elementary_kernels.h"

namespace zelk::engine::elementary::fused {

double pow(double base, double exponent) { return kernel::pow(base, exponent); }
double exp(double x) { return kernel::exp(x); }
double sin(double x) { return kernel::sin(x); }
double tan(double x) { return kernel::tan(x); }
double asin(double x) { return kernel::asin(x); }
double atan(double x) { return kernel::atan(x); }

}  // namespace zelk::engine::elementary::fused
