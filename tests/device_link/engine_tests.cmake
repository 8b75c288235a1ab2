panel_add_gtest(engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/engine_blocks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_link_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_startup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_requests_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_replies_test.cpp
  LIBS mfi_engine
  LABELS engine)

# The engine against the simulated microphone.
if(TARGET sim_mic)
  panel_add_gtest(engine_sim_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_sim_test.cpp
    LIBS sim_mic mfi_engine
    LABELS engine)
endif()

# libFuzzer target for FeedReport: only with Clang (-DPANEL_FUZZ=ON); run it for a bounded
# time, e.g. `engine_fuzz -max_total_time=60`.
option(PANEL_FUZZ "Build the engine's libFuzzer target (Clang only)" OFF)
if(PANEL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(engine_fuzz ${CMAKE_CURRENT_LIST_DIR}/engine_fuzz.cpp)
  target_link_libraries(engine_fuzz PRIVATE mfi_engine)
  target_compile_options(engine_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(engine_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  # The engine itself is instrumented too, so the fuzzer sees its branches.
  target_compile_options(mfi_engine PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  panel_warnings(engine_fuzz)
endif()

# Benchmark of FeedReport (reports per second, allocations per report); not a test.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
  target_link_libraries(engine_bench PRIVATE mfi_engine benchmark::benchmark)
  panel_warnings(engine_bench)
  # GCC 12 at -O3 takes the replaced operator new/delete pair for a mismatch.
  target_compile_options(engine_bench PRIVATE -Wno-mismatched-new-delete)
endif()
