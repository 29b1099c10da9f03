# qel_bench_smoke_tests: one ctest per benchmark program (an executable built from a source under a
# bench/ folder), labelled bench-smoke. It runs every benchmark of the program once on its smallest
# data (QEL_BENCH_SMOKE, read by testsupport/BenchRatios.h), so a benchmark that stops building or
# running shows in `make test` within seconds; the measurements themselves are run by hand.
function(qel_bench_smoke_tests)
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
      ENVIRONMENT "TZ=Europe/Budapest;QEL_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "QELDB_PASSWORD_HASH_COST=set:min"
      # A benchmark's own check failing (SkipWithError) prints this word; the run still exits 0.
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
    # The PostgreSQL benchmark uses the tests' private cluster.
    if(t STREQUAL "qeldbcli_pg_bench")
      set_tests_properties(${t}.smoke PROPERTIES FIXTURES_REQUIRED qeldb_pg)
    endif()
  endforeach()
endfunction()
