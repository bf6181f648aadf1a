dispatch_add_test(test_query SOURCES test_query.cpp LIBS dispatch_db)
dispatch_add_test(test_data_module SOURCES test_data_module.cpp LIBS dispatch_testsupport)
dispatch_add_test(test_schema SOURCES test_schema.cpp LIBS dispatch_testsupport)
dispatch_add_test(test_values SOURCES test_values.cpp LIBS dispatch_db)
