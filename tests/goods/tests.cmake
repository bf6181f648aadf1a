dispatch_add_test(test_stock CORE SOURCES test_stock.cpp LIBS dispatch_goods_ops dispatch_testdb)
