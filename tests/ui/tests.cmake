dispatch_add_test(test_grid SOURCES test_grid.cpp LIBS dispatch_testsupport)
