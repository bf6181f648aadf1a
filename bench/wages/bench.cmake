add_executable(bench_wages ${CMAKE_CURRENT_LIST_DIR}/bench_wages.cpp)
target_link_libraries(bench_wages PRIVATE dispatch_wages_ops benchmark::benchmark)
