add_executable(bench_desk ${CMAKE_CURRENT_LIST_DIR}/bench_desk.cpp)
target_link_libraries(bench_desk PRIVATE dispatch_datagen dispatch_db benchmark::benchmark)
