dispatch_add_test(test_grid SOURCES test_grid.cpp LIBS dispatch_testsupport)
dispatch_add_test(test_fields SOURCES test_fields.cpp LIBS dispatch_ui)
