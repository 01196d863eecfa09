# zelk_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Adds one GoogleTest executable and registers each of its tests with CTest.
function(zelk_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zelk_test_main zelk_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
                             ZELK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             ZELK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Each parameterised case is named by its own name generator; the printed parameter
  # (raw bytes for a struct, different in every build) stays out of the test name.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
