# The tests are defined only when everything they need is installed (`scripts/install-deps test`,
# which `make test` runs): the test framework, the interpreter of the build checks, the standard
# sqlite3 tool, the PostgreSQL server binaries of the tests' private cluster, and for the hosts on
# an X server of their own the virtual X server, the tool that types into it and GLib's headers. Without one of
# them the build holds the shipped targets and the benchmarks whose package is there, BUILD_TESTING
# reads OFF from here on, and the configure says what is missing; it stops for none of them.

# The server binaries (the newest installed) serve the benchmarks of any build as well.
file(GLOB QEL_PG_BINDIRS /usr/lib/postgresql/*/bin)
list(REVERSE QEL_PG_BINDIRS)
find_program(QELDB_INITDB initdb HINTS ${QEL_PG_BINDIRS})
get_filename_component(QELDB_PG_BINDIR "${QELDB_INITDB}" DIRECTORY)

if(NOT BUILD_TESTING OR QEL_FUZZ)
  return()
endif()
find_package(GTest QUIET)
find_package(Python3 QUIET COMPONENTS Interpreter)
find_program(QELDB_SQLITE3_TOOL sqlite3)
find_program(QEL_TEST_XVFB Xvfb)
find_program(QEL_TEST_XDOTOOL xdotool)
find_program(QEL_TEST_SETXKBMAP setxkbmap)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QEL_TEST_GLIB QUIET IMPORTED_TARGET GLOBAL glib-2.0)

set(missing "")
macro(qel_test_package found what)
  if(NOT ${found})
    list(APPEND missing "${what}")
  endif()
endmacro()
qel_test_package(GTest_FOUND "GoogleTest (libgtest-dev, libgmock-dev)")
qel_test_package(Python3_Interpreter_FOUND "python3")
qel_test_package(QELDB_SQLITE3_TOOL "the sqlite3 tool (sqlite3)")
qel_test_package(QELDB_INITDB "the PostgreSQL server (postgresql)")
qel_test_package(QEL_TEST_XVFB "the virtual X server (xvfb)")
qel_test_package(QEL_TEST_XDOTOOL "the tool that types X events (xdotool)")
qel_test_package(QEL_TEST_SETXKBMAP "the tool that sets an X keyboard layout (x11-xkb-utils)")
qel_test_package(QEL_TEST_GLIB_FOUND "GLib's headers (libglib2.0-dev)")
if(missing)
  list(JOIN missing ", " missing)
  message(STATUS "No tests in this build, for want of ${missing}: `make test` installs them")
  set(BUILD_TESTING OFF)
  return()
endif()
include(GoogleTest)
# The client library of the tests' private PostgreSQL cluster and the coder of its stations'
# logins, for the server-station tests of every folder.
pkg_check_modules(QEL_TEST_PQ REQUIRED IMPORTED_TARGET GLOBAL libpq)
pkg_check_modules(QEL_TEST_SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
