# qel_on_test_station(<target>... [USER_STATION] [COLLATION] [INSTRUMENT_LIBRARY] [EXCHANGE]
# [INCLUDES dir...] [DEPENDS target...] [DEFINES definition...]): test programs that make their stations with the
# creation tool and open them through the real client library. Each target that exists waits for
# the library and the tool and is told where both are (QELCLI_TEST_LIBRARY, QELCLI_TEST_CREATE_TOOL);
# USER_STATION compiles in the client layer's station makers (UserStation, TestStation) and includes
# their folder first; COLLATION waits for the station file's collation module and tells where it is
# (QEL_COLLATION_MODULE), for fixtures written into a station file past the library; INSTRUMENT_LIBRARY waits for the built instrument library as well and tells
# where it is (ORMIDEX_TEST_LIBRARY); EXCHANGE the same for the measurement exchange library and
# its receiving service's double (XMLEXCHANGE_TEST_LIBRARY, XMLEXCHANGE_TEST_SERVICE); INCLUDES,
# DEPENDS (the collation module, say) and DEFINES add what the folder's own tests need.
function(qel_on_test_station)
  cmake_parse_arguments(ARG "USER_STATION;COLLATION;INSTRUMENT_LIBRARY;EXCHANGE" "" "INCLUDES;DEPENDS;DEFINES" ${ARGN})
  set(makers ${PROJECT_SOURCE_DIR}/GenModules/QelCliStl/tests)
  if(ARG_COLLATION)
    list(PREPEND ARG_DEPENDS qelcollation)
    list(PREPEND ARG_DEFINES QEL_COLLATION_MODULE="$<TARGET_FILE:qelcollation>")
  endif()
  foreach(t ${ARG_UNPARSED_ARGUMENTS})
    if(NOT TARGET ${t})
      continue()
    endif()
    if(ARG_USER_STATION)
      target_sources(${t} PRIVATE ${makers}/UserStation.cpp ${makers}/TestStation.cpp)
      target_include_directories(${t} PRIVATE ${makers})
    endif()
    if(ARG_INCLUDES)
      target_include_directories(${t} PRIVATE ${ARG_INCLUDES})
    endif()
    add_dependencies(${t} qeldbcli qeldb-create ${ARG_DEPENDS})
    target_compile_definitions(${t} PRIVATE
      QELCLI_TEST_LIBRARY="$<TARGET_FILE:qeldbcli>"
      QELCLI_TEST_CREATE_TOOL="$<TARGET_FILE:qeldb-create>"
      ${ARG_DEFINES})
    if(ARG_INSTRUMENT_LIBRARY)
      add_dependencies(${t} ormidex)
      target_compile_definitions(${t} PRIVATE ORMIDEX_TEST_LIBRARY="$<TARGET_FILE:ormidex>")
    endif()
    if(ARG_EXCHANGE)
      add_dependencies(${t} xmlexchange xmlexchange-service)
      target_compile_definitions(${t} PRIVATE XMLEXCHANGE_TEST_LIBRARY="$<TARGET_FILE:xmlexchange>"
        XMLEXCHANGE_TEST_SERVICE="$<TARGET_FILE:xmlexchange-service>")
    endif()
  endforeach()
endfunction()

# qel_station_bench(<target> PREFIX <p> SOURCES ... LIBS ... [SQLITE] [INCLUDES dir...]
# [DEFINES definition...]): a benchmark that makes its station with the creation tool and opens it
# through the real client library, told where both are as <p>_BENCH_LIBRARY and
# <p>_BENCH_CREATE_TOOL; it links LIBS with the test support and the benchmark library (SQLITE: and
# raw SQLite, its measure of comparison). Without the benchmark library, or with SQLITE without
# SQLite, nothing is made. Benchmarks are not run by ctest.
function(qel_station_bench target)
  cmake_parse_arguments(ARG "SQLITE" "PREFIX" "SOURCES;LIBS;INCLUDES;DEFINES" ${ARGN})
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  if(ARG_SQLITE)
    find_package(SQLite3 QUIET)
    if(NOT SQLite3_FOUND)
      return()
    endif()
    list(APPEND ARG_LIBS SQLite::SQLite3)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} QelTestSupport benchmark::benchmark)
  if(ARG_INCLUDES)
    target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
  endif()
  add_dependencies(${target} qeldbcli qeldb-create)
  target_compile_definitions(${target} PRIVATE
    ${ARG_PREFIX}_BENCH_LIBRARY="$<TARGET_FILE:qeldbcli>"
    ${ARG_PREFIX}_BENCH_CREATE_TOOL="$<TARGET_FILE:qeldb-create>"
    ${ARG_DEFINES})
endfunction()

# qel_page_save_bench(<target> <library>): a certificate page's save (bench/Save_bench.cpp of the
# calling folder, on the issuing page's save kit) against the same writes on raw SQLite, on a
# station of the demo seeds.
function(qel_page_save_bench target library)
  find_package(ZLIB REQUIRED)
  qel_station_bench(${target} PREFIX SAVE SOURCES bench/Save_bench.cpp
                    LIBS ${library} ZLIB::ZLIB SQLITE
                    INCLUDES ${PROJECT_SOURCE_DIR}/Stavelo/Issuing/bench
                    DEFINES SAVE_BENCH_SEEDS="${PROJECT_SOURCE_DIR}/db/seed")
endfunction()
