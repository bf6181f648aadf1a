include(${PROJECT_SOURCE_DIR}/bench/datagen/CMakeLists-lib.cmake)

add_executable(bench_deskwidget ${CMAKE_CURRENT_LIST_DIR}/bench_deskwidget.cpp)
target_link_libraries(bench_deskwidget PRIVATE dispatch_testsupport dispatch_datagen benchmark::benchmark)
