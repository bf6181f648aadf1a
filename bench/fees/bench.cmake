add_executable(bench_fees ${CMAKE_CURRENT_LIST_DIR}/bench_fees.cpp)
target_link_libraries(bench_fees PRIVATE dispatch_fees_ops dispatch_datagen benchmark::benchmark)
