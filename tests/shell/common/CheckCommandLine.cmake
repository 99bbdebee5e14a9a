# What every program answers on its command line, whatever else it does: PROGRAM is the
# program's file, NAME the name it calls itself by.
#   --help               the usage on standard output, nothing on standard error, exit 0
#   --version            "NAME VERSION" on standard output, exit 0
#   a wrong option       exactly two lines on standard error, what is wrong and the hint to
#                        --help (not the whole usage), nothing on standard output, exit 2
# Each case: the arguments (';' between them), the exit status, a regular expression standard
# output must match and one standard error must match.
set(cases
  "--help|0|^usage: ${NAME} |^$"
  "-h|0|^usage: ${NAME} |^$"
  "--version|0|^${NAME} [0-9]+\\.[0-9]+\\.[0-9]+\n$|^$"
  "--no-such-option|2|^$|^${NAME}: unknown argument '--no-such-option'\nTry '${NAME} --help' for the options.\n$"
  "--no-such-option=1|2|^$|^${NAME}: unknown argument '--no-such-option=1'\nTry '${NAME} --help' for the options.\n$")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 arguments)
  list(GET fields 1 expected_status)
  list(GET fields 2 expected_out)
  list(GET fields 3 expected_err)
  execute_process(COMMAND ${PROGRAM} ${arguments} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL expected_status OR NOT out MATCHES "${expected_out}" OR
     NOT err MATCHES "${expected_err}")
    string(APPEND failures "\n${NAME} ${arguments}: exit ${status} (expected ${expected_status})\n"
           "--- standard output:\n${out}--- standard error:\n${err}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
