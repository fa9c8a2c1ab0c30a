# A whole run in which no case ran fails: PROGRAM, run whole with only FILTER's cases, each of
# which passes itself over in a whole run, must end in failure and say why.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TOVRIN_WHOLE_RUN=1 ${PROGRAM} --gtest_filter=${FILTER}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0 OR NOT out MATCHES "The whole run ran no case")
  message(FATAL_ERROR "A whole run that ran no case ended with ${result}:\n${out}")
endif()
message(STATUS "A whole run that ran no case failed, as it must:\n${out}")
