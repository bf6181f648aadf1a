add_executable(bench_staff ${CMAKE_CURRENT_LIST_DIR}/bench_staff.cpp)
target_link_libraries(bench_staff PRIVATE dispatch_staff_ops dispatch_ui dispatch_datagen PkgConfig::XLSXWRITER
  benchmark::benchmark)
