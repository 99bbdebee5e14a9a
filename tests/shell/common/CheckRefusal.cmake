# Runs a program with arguments it has to refuse: the exit status has to be STATUS and the
# error output has to say EXPECTED. MUST_NOT_EXIST, when given, names a path the refusal must
# not have made.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\n${out}${err}")
endif()
string(FIND "${err}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the message does not say '${EXPECTED}':\n${err}")
endif()
if(DEFINED MUST_NOT_EXIST AND EXISTS "${MUST_NOT_EXIST}")
  message(FATAL_ERROR "the refusal made ${MUST_NOT_EXIST}")
endif()
message(STATUS "${err}")
