# Settings every target of the system shares: warnings, the Windows-1250 execution character set
# (literals in the UTF-8 sources become the system's own single bytes), and ccache when present.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Paths inside the source tree are hashed relative to it, so a fresh clone in another folder
  # hits what an earlier clone left in the cache (builds with debug information also hash their
  # build folder unless ccache's hash_dir is off). The sloppiness lets the cache serve sources
  # compiled with a precompiled header (cmake/Precompile.cmake).
  set(QEL_CCACHE env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${QEL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QEL_CCACHE})
endif()

# lld links the many test programs in a fraction of the time the default linker takes. It comes
# with the test packages: a build folder configured before they were installed takes it up at the
# configure of `make test` (find_program looks again while it has found nothing).
include(CheckLinkerFlag)
find_program(QEL_LLD NAMES ld.lld)
if(QEL_LLD)
  check_linker_flag(CXX -fuse-ld=lld QEL_HAVE_LLD)
endif()
if(QEL_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Test programs compile as a few large units: the test framework's headers, parsed once per unit,
# are most of their compile time. File-local helpers of one program's sources must not clash.
option(QEL_UNITY_TESTS "Compile each test program as unity units" ON)
# Libraries and programs likewise (qel_unity_builds): the standard library, Qt and the project's own
# headers are parsed once per unit instead of once per source.
option(QEL_UNITY_LIBS "Compile each library and program as unity units" ON)
# One unit per target compiles cheapest; smaller batches (with or without a precompiled header)
# cost more processor time, and on two cores the targets alone keep both busy.
set(QEL_UNITY_LIBS_BATCH 0 CACHE STRING "Sources per unity unit of a library or program (0: one unit per target)")

add_compile_options(-Wall -Wextra)
# The developer preset (`dev`) turns every warning into an error and instruments every target
# with the sanitizers named here (a comma-separated list as -fsanitize takes it).
option(QEL_WARNINGS_AS_ERRORS "Treat every compiler warning as an error" OFF)
if(QEL_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
set(QEL_SANITIZERS "" CACHE STRING "Sanitizers every target is compiled and linked with (e.g. address,undefined)")
if(QEL_SANITIZERS)
  add_compile_options(-fsanitize=${QEL_SANITIZERS} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QEL_SANITIZERS})
endif()
# clang knows no execution character set but UTF-8; only the fuzz build (cmake/Fuzzing.cmake) uses
# it, and there literals stay UTF-8.
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fexec-charset=CP1250>)

# Shared libraries export only what they mark and resolve every symbol at link time.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -Wl,--no-undefined")

# How the sources of test programs compile, with LIBS linked (qel_add_tests, qel_add_test_objects).
function(qel_test_compile target)
  # Qt's test library, which the window tests drive the widgets by, for LIBS to name. Qt's targets
  # live in the folder that looks them up, so the look-up is made in each folder's own scope.
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(${target} PRIVATE ${ARGN} QelTestSupport GTest::gtest GTest::gtest_main GTest::gmock)
  # QEL_TEST_PROGRAM: the test programs share one precompiled header (cmake/Precompile.cmake).
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${QEL_UNITY_TESTS} QEL_TEST_PROGRAM TRUE)
  # The code under test keeps the build's optimisation; optimising the test bodies themselves
  # buys nothing and costs half their compile time.
  target_compile_options(${target} PRIVATE -O0)
  if(QEL_UNITY_TESTS)
    # In a unity unit every source but the first counts as included, and gcc then warns about
    # each test fixture of an anonymous namespace, which is right in a source of its own.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# qel_add_test_objects(<target> SOURCES ... LIBS ...): test sources compiled once, as a test
# program's are, for two test programs that hold the same tests (each names <target> among its
# LIBS, and LIBS again: an object library's own objects, such as a main's, reach only what links
# it directly).
function(qel_add_test_objects target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_library(${target} OBJECT ${ARG_SOURCES})
  qel_test_compile(${target} ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES QEL_TEST_OBJECTS TRUE)
endfunction()

# qel_add_tests(<target> SOURCES ... LIBS ... [LABELS ...] [PREFIX <p>] [FILTER <gtest filter>]
#               [COST <seconds>] [WHOLE_COST <seconds>] [PROPERTIES name value ...]):
# one gtest executable for a folder's tests/. PREFIX names its tests "<p>.<suite>.<test>", which a
# second program running the same tests needs: ctest keeps one set of properties (labels, fixtures)
# per test name. PROPERTIES go to every test it holds (ctest fixtures, say). COST is about what the
# program's longest test takes, WHOLE_COST what its run with all its tests in one process takes
# (QEL_TESTS_ALSO_WHOLE): ctest -j starts the tests of higher cost first, so that in a build
# folder with no times of an earlier run yet (a CI clone) a test of minutes does not start last
# and leave the other processors idle at the end.
function(qel_add_tests target)
  cmake_parse_arguments(ARG "" "PREFIX;FILTER;COST;WHOLE_COST" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  qel_test_compile(${target} ${ARG_LIBS})
  # Nearly every test makes a station and logs in: the least password-hash cost keeps that cheap.
  # (A second variable goes in a property of its own: a list would not survive test discovery.)
  set(props ENVIRONMENT "TZ=Europe/Budapest" ENVIRONMENT_MODIFICATION "QELDB_PASSWORD_HASH_COST=set:min")
  list(APPEND props ${ARG_PROPERTIES})
  if(ARG_COST)
    list(APPEND props COST ${ARG_COST})
  endif()
  set(prefix "")
  if(ARG_PREFIX)
    set(prefix TEST_PREFIX "${ARG_PREFIX}.")
  endif()
  # FILTER: only the tests of this gtest filter become tests of the program.
  set(filter "")
  set(wholeArgs "")
  if(ARG_FILTER)
    set(filter TEST_FILTER "${ARG_FILTER}")
    set(wholeArgs "--gtest_filter=${ARG_FILTER}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${prefix} ${filter} PROPERTIES ${props})
  # The labels go on in a script of their own that ctest reads after the discovered tests: among
  # PROPERTIES a second label would be taken for the name of a property and lost.
  if(ARG_LABELS)
    set(labelScript "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
    file(WRITE "${labelScript}"
         "foreach(discovered IN LISTS ${target}_TESTS)\n"
         "  set_tests_properties(\"\${discovered}\" PROPERTIES LABELS \"${ARG_LABELS}\")\n"
         "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labelScript}")
  endif()
  # QEL_TESTS_ALSO_WHOLE: the program also runs once with all its tests in one process, so that a
  # test leaning on what an earlier one left (or state its module keeps) shows.
  if(QEL_TESTS_ALSO_WHOLE)
    add_test(NAME ${target}.whole COMMAND ${target} ${wholeArgs})
    set_property(TEST ${target}.whole PROPERTY ENVIRONMENT "TZ=Europe/Budapest")
    set_property(TEST ${target}.whole PROPERTY ENVIRONMENT_MODIFICATION "QELDB_PASSWORD_HASH_COST=set:min")
    set_property(TEST ${target}.whole PROPERTY LABELS ${ARG_LABELS} whole)
    if(ARG_PROPERTIES)
      set_tests_properties(${target}.whole PROPERTIES ${ARG_PROPERTIES})
    endif()
    if(ARG_WHOLE_COST)
      set_tests_properties(${target}.whole PROPERTIES COST ${ARG_WHOLE_COST})
    endif()
  endif()
endfunction()

# Makes every library and program below the project's folder a unity build (QEL_UNITY_LIBS); test
# programs have their own switch and benchmarks, a source or two each, gain nothing. A source that
# cannot share a unit says so itself with SKIP_UNITY_BUILD_INCLUSION.
function(qel_unity_builds)
  if(NOT QEL_UNITY_LIBS)
    return()
  endif()
  qel_compiled_targets(targets)
  foreach(t ${targets})
    # Test programs set the property themselves.
    get_property(decided TARGET ${t} PROPERTY UNITY_BUILD SET)
    if(decided)
      continue()
    endif()
    qel_cxx_sources(${t} sources)
    list(LENGTH sources count)
    set(bench ${sources})
    list(FILTER bench INCLUDE REGEX "(^|/)bench/")
    if(count LESS 2 OR bench)
      continue()
    endif()
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QEL_UNITY_LIBS_BATCH})
    # As in the test programs: gcc warns about each anonymous-namespace type a later source of a
    # unit uses in a named one, which is right in a source of its own.
    target_compile_options(${t} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()
