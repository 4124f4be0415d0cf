# Read by CTest after the discovered engines_tests cases: they run alone.
if(engines_tests_TESTS)
    set_tests_properties(${engines_tests_TESTS} PROPERTIES RUN_SERIAL TRUE)
endif()
