# Settings every target of the system shares: warnings, the Windows-1250 execution character set
# (literals in the UTF-8 sources become the system's own single bytes), and ccache when present.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_compile_options(-Wall -Wextra)
# clang knows no execution character set but UTF-8; only the fuzz build (cmake/Fuzzing.cmake) uses
# it, and there literals stay UTF-8.
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fexec-charset=CP1250>)

# Shared libraries export only what they mark and resolve every symbol at link time.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -Wl,--no-undefined")

# qel_add_tests(<target> SOURCES ... LIBS ... [LABELS ...] [PREFIX text] [PROPERTIES name value ...]):
# one gtest executable for a folder's tests/; PROPERTIES go to every test it holds (ctest
# fixtures, say); PREFIX keeps the names of a second build of the same tests apart, as ctest
# fixtures and dependencies find tests by name.
function(qel_add_tests target)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} QelTestSupport GTest::gtest GTest::gtest_main GTest::gmock)
  set(props ENVIRONMENT "TZ=Europe/Budapest")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  list(APPEND props ${ARG_PROPERTIES})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${ARG_PREFIX}" PROPERTIES ${props})
endfunction()
