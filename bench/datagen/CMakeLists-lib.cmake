# The data generator, shared by the benchmarks, the tests and `dispatch-admin demo`; built whether or not
# the benchmarks are. Widget-free: Qt Core and the data layer only.
include_guard(GLOBAL)

add_library(dispatch_datagen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/datagen.cpp ${CMAKE_CURRENT_LIST_DIR}/datagen.h
  ${CMAKE_CURRENT_LIST_DIR}/people.cpp ${CMAKE_CURRENT_LIST_DIR}/people.h
  ${CMAKE_CURRENT_LIST_DIR}/random.h)
target_include_directories(dispatch_datagen PUBLIC ${PROJECT_SOURCE_DIR}/bench)
target_link_libraries(dispatch_datagen PUBLIC dispatch_db)

# The `demo` command of dispatch-admin, linked into dispatch-admin and its test.
add_library(dispatch_demo STATIC ${PROJECT_SOURCE_DIR}/src/admin/demo.cpp ${PROJECT_SOURCE_DIR}/src/admin/demo.h)
target_link_libraries(dispatch_demo PUBLIC dispatch_db dispatch_datagen)
