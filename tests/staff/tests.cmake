dispatch_add_test(test_staff_ops CORE SOURCES test_staff_ops.cpp LIBS dispatch_staff_ops dispatch_testdb)
dispatch_add_test(test_employee_import CORE SOURCES test_employee_import.cpp LIBS dispatch_staff_ops dispatch_testdb
  PkgConfig::XLSXWRITER PkgConfig::LIBZIP)
