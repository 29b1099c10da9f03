# A test program on stations the creation tool makes through the client library: the library and
# the tool built before it and their files named to it, the station helpers' folder on its include
# path. COLLATION adds the library's collation module, DEMO_SEEDS the demo seed folder; INCLUDES,
# DEPENDS and DEFINITIONS add the program's own. Nothing for a program the build leaves out.
function(qel_cli_station_tests target)
  if(NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(ARG "COLLATION;DEMO_SEEDS" "" "INCLUDES;DEPENDS;DEFINITIONS" ${ARGN})
  set(depends qeldbcli qeldb-create ${ARG_DEPENDS})
  set(definitions QELCLI_TEST_LIBRARY="$<TARGET_FILE:qeldbcli>" QELCLI_TEST_CREATE_TOOL="$<TARGET_FILE:qeldb-create>")
  if(ARG_COLLATION)
    list(APPEND depends qelcollation)
    list(APPEND definitions QEL_COLLATION_MODULE="$<TARGET_FILE:qelcollation>")
  endif()
  if(ARG_DEMO_SEEDS)
    list(APPEND definitions DEMO_SEED_DIR="${PROJECT_SOURCE_DIR}/db/seed")
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/GenModules/QelCliStl/tests ${ARG_INCLUDES})
  add_dependencies(${target} ${depends})
  target_compile_definitions(${target} PRIVATE ${definitions} ${ARG_DEFINITIONS})
endfunction()
