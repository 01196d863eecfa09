# Every zelk target links zelk_warnings: the warning set, strict floating point
# (no contraction into fused multiply-adds, so g++ and clang give the same numbers)
# and, when asked for, the sanitizers.
add_library(zelk_warnings INTERFACE)
target_compile_options(zelk_warnings INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off)
# g++ 12 reports false overlaps in std::string copies once they are inlined at -O3
# (-Wrestrict); they are not faults of ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zelk_warnings INTERFACE -Wno-restrict)
endif()
# The WebAssembly build throws and catches C++ exceptions with WebAssembly's own instructions
# (emscripten's default ignores them), and compiles the string and stream templates of
# libc++ into the code that uses them (Debian's prebuilt libc++ has them unoptimized).
if(EMSCRIPTEN)
  target_compile_options(zelk_warnings INTERFACE -fwasm-exceptions
                                                 -D_LIBCPP_DISABLE_EXTERN_TEMPLATE)
  target_link_options(zelk_warnings INTERFACE -fwasm-exceptions)
endif()
if(ZELK_WARNINGS_AS_ERRORS)
  target_compile_options(zelk_warnings INTERFACE -Werror)
endif()
if(ZELK_SANITIZE)
  target_compile_options(zelk_warnings INTERFACE -fsanitize=address,undefined
                                                 -fno-sanitize-recover=undefined
                                                 -fno-omit-frame-pointer)
  target_link_options(zelk_warnings INTERFACE -fsanitize=address,undefined)
endif()
