# libFuzzer targets: built only by clang (gcc has no libFuzzer), in a build of their own that holds
# nothing but them and what they link, every part compiled with the address and undefined-behaviour
# sanitizers. The ordinary build makes that build once as a sub-build (build/fuzz) and its tests
# run each target over its seed corpus; `cmake --preset fuzz` makes it alone for longer fuzzing.
#
# qel_add_fuzzer(<name> SOURCES ... LIBS ... [DEFINITIONS ...] CORPUS <folder>): a target whose
# LLVMFuzzerTestOneInput is in SOURCES; its seeds lie in CORPUS (in the source tree).

# Fuzzing wants fast targets (-O1); the regression sub-build runs each seed once, so it compiles
# without optimisation, in half the time.
set(QEL_FUZZ_OPTIMIZE -O1 CACHE STRING "Optimisation of the fuzz build")
# Fuzzing is guided by the coverage of everything the targets link; a run over the seeds alone
# gains nothing from it, so the regression sub-build instruments only the targets' own sources
# and its libraries compile a quarter faster (the sanitizers check every part as before).
option(QEL_FUZZ_LIBRARY_COVERAGE "Instrument the fuzz targets' libraries for coverage" ON)
set(QEL_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
    ${QEL_FUZZ_OPTIMIZE} -gline-tables-only)

option(QEL_FUZZ_TESTS "Build the fuzz targets in a sub-build and run each over its seeds as a test" ON)
# The developer preset compiles each fuzz target's sources in the ordinary build as well (an
# object library of the target's name, linked nowhere), so that its compile database holds them.
option(QEL_FUZZ_SOURCES "Compile the fuzz targets' sources in the ordinary build too" OFF)

if(QEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QEL_FUZZ needs clang (scripts/install-deps test installs it): cmake --preset fuzz")
  endif()
  # Every library the targets link is instrumented (for coverage as well unless
  # QEL_FUZZ_LIBRARY_COVERAGE is off); only the targets themselves get libFuzzer's main.
  add_compile_options(${QEL_FUZZ_FLAGS})
  if(QEL_FUZZ_LIBRARY_COVERAGE)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(qel_fuzzers ALL)
elseif(BUILD_TESTING AND QEL_FUZZ_TESTS)
  find_program(QEL_CLANG_CXX NAMES clang++ clang++-14)
  find_program(QEL_CLANG_C NAMES clang clang-14)
  set(QEL_FUZZ_AVAILABLE OFF)
  if(QEL_CLANG_CXX AND QEL_CLANG_C)
    execute_process(COMMAND ${QEL_CLANG_CXX} -print-file-name=libclang_rt.fuzzer-x86_64.a
                    OUTPUT_VARIABLE fuzzer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${fuzzer_runtime}")
      set(QEL_FUZZ_AVAILABLE ON)
    endif()
  endif()
  if(QEL_FUZZ_AVAILABLE)
    include(ExternalProject)
    set(QEL_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
    # Few jobs: it runs beside the ordinary build, which takes longer anyway.
    set(QEL_FUZZ_JOBS 2 CACHE STRING "Parallel jobs of the fuzz targets' sub-build")
    ExternalProject_Add(qel_fuzz_build
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${QEL_FUZZ_DIR}
      CMAKE_GENERATOR ${CMAKE_GENERATOR}
      CMAKE_ARGS -DCMAKE_C_COMPILER=${QEL_CLANG_C} -DCMAKE_CXX_COMPILER=${QEL_CLANG_CXX} -DQEL_FUZZ=ON
                 -DQEL_FUZZ_OPTIMIZE=-O0 -DQEL_FUZZ_LIBRARY_COVERAGE=OFF -DBUILD_TESTING=OFF
      BUILD_COMMAND ${CMAKE_COMMAND} --build ${QEL_FUZZ_DIR} -j ${QEL_FUZZ_JOBS}
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON)
  else()
    message(WARNING "clang with libFuzzer not found (scripts/install-deps test installs it): no fuzz regression tests")
  endif()
endif()

function(qel_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(QEL_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    # The target's own sources are instrumented in either case.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(qel_fuzzers ${name})
    return()
  endif()
  if(QEL_FUZZ_SOURCES AND ARG_SOURCES)
    add_library(${name} OBJECT ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    set_target_properties(${name} PROPERTIES QEL_FUZZ_OBJECTS TRUE)
  endif()
  # (A target whose sources only some builds compile may be named twice, the second time for its test.)
  if(QEL_FUZZ_AVAILABLE AND NOT TEST fuzz.${name})
    # A regression run: every seed once, no new inputs, so the run is the same each time.
    file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    add_test(NAME fuzz.${name} COMMAND ${QEL_FUZZ_DIR}/${rel}/${name} -runs=0 ${ARG_CORPUS})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT "TZ=Europe/Budapest")
  endif()
endfunction()
