dispatch_add_test(test_query SOURCES test_query.cpp LIBS dispatch_db)
