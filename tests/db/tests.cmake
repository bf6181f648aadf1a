dispatch_add_test(test_query SOURCES test_query.cpp LIBS dispatch_db)
dispatch_add_test(test_data_module SOURCES test_data_module.cpp LIBS dispatch_testsupport)
dispatch_add_test(test_schema SOURCES test_schema.cpp LIBS dispatch_testsupport)
dispatch_add_test(test_column_sort SOURCES test_column_sort.cpp LIBS dispatch_db)
dispatch_add_test(test_row_store SOURCES test_row_store.cpp LIBS dispatch_db)
dispatch_add_test(test_values SOURCES test_values.cpp LIBS dispatch_db)
dispatch_add_test(test_changes CORE SOURCES test_changes.cpp LIBS dispatch_db)
dispatch_add_test(test_private_files CORE SOURCES test_private_files.cpp LIBS dispatch_db)
dispatch_add_test(test_amount_ranges CORE SOURCES test_amount_ranges.cpp
    LIBS dispatch_fees_ops dispatch_customers_ops dispatch_care_ops dispatch_consult_ops dispatch_wages_ops
        dispatch_staff_ops dispatch_goods_ops dispatch_maint_ops dispatch_testdb)
dispatch_add_test(test_money CORE SOURCES test_money.cpp LIBS dispatch_testdb)
# The server engine; without DISPATCH_TEST_SERVER the cases that need a server skip.
dispatch_add_test(test_server_connection CORE SOURCES test_server_connection.cpp LIBS dispatch_testserver)
dispatch_add_test(test_server_dialect CORE SOURCES test_server_dialect.cpp LIBS dispatch_testserver dispatch_testdb)
dispatch_add_test(test_server_schema CORE SOURCES test_server_schema.cpp LIBS dispatch_testserver dispatch_testdb)
dispatch_add_test(test_server_migrate CORE SOURCES test_server_migrate.cpp LIBS dispatch_testserver dispatch_testdb)
