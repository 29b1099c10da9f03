# qel_bench_smoke_tests: one ctest per benchmark program (an executable built from a source under a
# bench/ folder), labelled bench-smoke. It runs every benchmark of the program once on its smallest
# data (QEL_BENCH_SMOKE, read by testsupport/BenchRatios.h), so a benchmark that stops building or
# running shows in `make test` within seconds; the measurements themselves are run by hand.
#
# Each runs as a measurement by hand on a machine where nothing ran before: without the tests'
# least password-hashing cost, its stations made afresh in a station cache emptied first.
function(qel_bench_smoke_tests)
  set(fresh ${CMAKE_BINARY_DIR}/bench-smoke-stations)
  add_test(NAME bench-smoke.fresh-stations COMMAND ${CMAKE_COMMAND} -E rm -rf ${fresh})
  set_tests_properties(bench-smoke.fresh-stations PROPERTIES LABELS bench-smoke FIXTURES_SETUP bench_fresh_stations)
  qel_compiled_targets(targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    qel_cxx_sources(${t} sources)
    list(FILTER sources INCLUDE REGEX "(^|/)bench/")
    if(NOT sources)
      continue()
    endif()
    add_test(NAME ${t}.smoke COMMAND ${t} --benchmark_min_time=0)
    set_tests_properties(${t}.smoke PROPERTIES
      LABELS bench-smoke
      ENVIRONMENT "TZ=Europe/Budapest;QEL_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen;QEL_STATION_CACHE=${fresh}"
      ENVIRONMENT_MODIFICATION "QELDB_PASSWORD_HASH_COST=unset:"
      FIXTURES_REQUIRED bench_fresh_stations
      # A benchmark's own check failing (SkipWithError) prints this word; the run still exits 0.
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
    # The PostgreSQL benchmark uses the tests' private cluster.
    if(t STREQUAL "qeldbcli_pg_bench")
      set_tests_properties(${t}.smoke PROPERTIES FIXTURES_REQUIRED "bench_fresh_stations;qeldb_pg")
    endif()
  endforeach()
endfunction()
