dispatch_add_test(test_maintenance CORE SOURCES test_maintenance.cpp LIBS dispatch_maint_ops dispatch_testdb)
dispatch_add_test(test_maint_windows SOURCES test_maint_windows.cpp LIBS dispatch_testsupport)
# Not a test: the reliability check kill_check.sh runs it and kills it at random moments.
add_executable(maint_worker ${CMAKE_CURRENT_LIST_DIR}/maint_worker.cpp)
target_link_libraries(maint_worker PRIVATE dispatch_maint_ops)
dispatch_add_test(test_system_settings CORE SOURCES test_system_settings.cpp LIBS dispatch_maint_ops dispatch_testdb)
dispatch_add_test(test_settings_window SOURCES test_settings_window.cpp LIBS dispatch_testsupport)
