#include "engine/elementary_functions.h"

#include <atomic>

#ifdef ZELK_FUSED_ELEMENTARY_FUNCTIONS
#include <cpuid.h>
#endif

#include "engine/elementary_kernels.h"

namespace zelk::engine::elementary {

#ifdef ZELK_FUSED_ELEMENTARY_FUNCTIONS
// The same bodies compiled with fused multiply-add (elementary_functions_fused.cpp).
namespace fused {
double pow(double base, double exponent);
double exp(double x);
double sin(double x);
double tan(double x);
double asin(double x);
double atan(double x);
}  // namespace fused
#endif

namespace {

// The bodies compiled for this processor's baseline, and with fused multiply-add where the
// build has them (x86-64: elementary_functions_fused.cpp); the same bits either way.
struct Kernels {
  double (*pow)(double, double);
  double (*exp)(double);
  double (*sin)(double);
  double (*tan)(double);
  double (*asin)(double);
  double (*atan)(double);
};

constexpr Kernels kPortable{kernel::pow, kernel::exp,  kernel::sin,
                            kernel::tan, kernel::asin, kernel::atan};

#ifdef ZELK_FUSED_ELEMENTARY_FUNCTIONS
constexpr Kernels kFused{fused::pow, fused::exp, fused::sin, fused::tan, fused::asin, fused::atan};
#endif

std::atomic<const Kernels*> chosenKernels{nullptr};

#ifdef ZELK_FUSED_ELEMENTARY_FUNCTIONS
// Whether the processor has fused multiply-add and the system keeps the AVX registers its
// instructions use: one CPUID leaf and XGETBV (the compiler's own feature test asks the
// processor for every leaf, each a trap into the hypervisor on a virtual machine).
bool hasFusedMultiplyAdd() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  constexpr unsigned kFma = 1u << 12, kOsSavesState = 1u << 27, kAvx = 1u << 28;
  if ((ecx & (kFma | kOsSavesState | kAvx)) != (kFma | kOsSavesState | kAvx)) return false;
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 6) == 6;  // the XMM and YMM state
}
#endif

const Kernels& chooseKernels() {
#ifdef ZELK_FUSED_ELEMENTARY_FUNCTIONS
  const Kernels* chosen = hasFusedMultiplyAdd() ? &kFused : &kPortable;
#else
  const Kernels* chosen = &kPortable;
#endif
  chosenKernels.store(chosen, std::memory_order_relaxed);
  return *chosen;
}

[[gnu::always_inline]] inline const Kernels& kernels() {
  const Kernels* chosen = chosenKernels.load(std::memory_order_relaxed);
  return chosen != nullptr ? *chosen : chooseKernels();
}

}  // namespace

double pow(double base, double exponent) { return kernels().pow(base, exponent); }
double exp(double x) { return kernels().exp(x); }
double sin(double x) { return kernels().sin(x); }
double tan(double x) { return kernels().tan(x); }
double asin(double x) { return kernels().asin(x); }
double atan(double x) { return kernels().atan(x); }

namespace detail {

bool usesFusedMultiplyAdd() { return &kernels() != &kPortable; }

void usePortableProducts(bool portable) {
  if (portable) {
    chosenKernels.store(&kPortable, std::memory_order_relaxed);
  } else {
    chosenKernels.store(nullptr, std::memory_order_relaxed);
  }
}

}  // namespace detail

}  // namespace zelk::engine::elementary
