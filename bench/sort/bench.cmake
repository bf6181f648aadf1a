add_executable(bench_sort ${CMAKE_CURRENT_LIST_DIR}/bench_sort.cpp)
target_link_libraries(bench_sort PRIVATE dispatch_datagen dispatch_db benchmark::benchmark)
