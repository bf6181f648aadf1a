dispatch_add_test(test_grid SOURCES test_grid.cpp LIBS dispatch_testsupport)
    dispatch_add_test(test_field_names SOURCES test_field_names.cpp LIBS dispatch_testsupport)
        dispatch_add_test(test_fields SOURCES test_fields.cpp LIBS dispatch_ui) dispatch_add_test(
            test_field_binding SOURCES test_field_binding.cpp LIBS dispatch_ui)
            dispatch_add_test(
                test_list_frame SOURCES test_list_frame.cpp LIBS dispatch_list_frame dispatch_testdb)
                dispatch_add_test(test_open_on_show SOURCES test_open_on_show.cpp LIBS dispatch_ui)
                    dispatch_add_test(
                        test_editor_frame SOURCES test_editor_frame.cpp LIBS dispatch_ui dispatch_testdb)
                        dispatch_add_test(
                            test_phone_fields SOURCES test_phone_fields.cpp LIBS dispatch_testsupport)
                            dispatch_add_test(test_file_dialog SOURCES test_file_dialog.cpp LIBS dispatch_ui)
