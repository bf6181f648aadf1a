include(${PROJECT_SOURCE_DIR}/bench/datagen/CMakeLists-lib.cmake)
dispatch_add_test(test_datagen SOURCES test_datagen.cpp LIBS dispatch_datagen dispatch_demo dispatch_admin_lib)
