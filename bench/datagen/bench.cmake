include(${CMAKE_CURRENT_LIST_DIR}/CMakeLists-lib.cmake)

add_executable(bench_datagen ${CMAKE_CURRENT_LIST_DIR}/bench_generate.cpp)
target_link_libraries(bench_datagen PRIVATE dispatch_datagen benchmark::benchmark)
