# Runs ravok-sim on a scenario that must be refused: the exit status has to be 2 and the
# message has to name the place of the mistake.
execute_process(COMMAND ${SIM} ${SCENARIO} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, expected 2\n${out}${err}")
endif()
string(FIND "${err}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the message does not say '${EXPECTED}':\n${err}")
endif()
message(STATUS "${err}")
