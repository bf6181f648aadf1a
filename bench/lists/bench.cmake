add_executable(bench_lists ${CMAKE_CURRENT_LIST_DIR}/bench_lists.cpp)
target_link_libraries(bench_lists PRIVATE dispatch_testsupport dispatch_datagen benchmark::benchmark)
