# Builds a small resources folder, indexes it and compares the index with FixtureIndex.json;
# then checks that a second run leaves it alone and that an index with UpdateAutomatically
# false is kept.
file(REMOVE_RECURSE ${WORK})
foreach(file
    Sprites/1x/Icons/tick.png Sprites/1x/Icons/archive.tar.gz Sprites/2x/Icons/tick.png
    Sprites/1x/.hidden .hidden readme.txt noext)
  get_filename_component(folder ${WORK}/Resources/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(WRITE ${WORK}/Resources/${file} "x")
endforeach()
file(MAKE_DIRECTORY ${WORK}/Resources/Empty ${WORK}/Resources/.git)

function(run)
  execute_process(COMMAND ${TOOL} ${WORK}/Resources RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "ravok-resindex exited with ${code}")
  endif()
endfunction()

run()
set(index ${WORK}/Resources/ResourceDB.json)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${index} ${EXPECTED} RESULT_VARIABLE differ)
if(differ)
  file(READ ${index} written)
  message(FATAL_ERROR "index differs from ${EXPECTED}:\n${written}")
endif()

file(TIMESTAMP ${index} before "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
run()
file(TIMESTAMP ${index} after "%s")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "an unchanged index was rewritten")
endif()

set(kept "{\"items\": [], \"UpdateAutomatically\": false}")
file(WRITE ${index} "${kept}")
run()
file(READ ${index} now)
if(NOT now STREQUAL kept)
  message(FATAL_ERROR "an index with UpdateAutomatically false was replaced:\n${now}")
endif()
