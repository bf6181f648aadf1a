dispatch_add_test(test_print_report SOURCES test_report.cpp LIBS dispatch_print)
dispatch_add_test(test_print_preview SOURCES test_preview.cpp LIBS dispatch_print)
dispatch_add_test(test_grid_report SOURCES test_grid_report.cpp LIBS dispatch_print)
# The workbook is read back with zlib, not the Qt zip library: that library exports its own
# variants of the zip functions the workbook writer calls through the system's minizip, and in
# one process the writer would end up in them and crash.
find_package(ZLIB REQUIRED)
dispatch_add_test(test_print_exporter SOURCES test_exporter.cpp LIBS dispatch_print ZLIB::ZLIB)
