# Runs the generator program into a fresh folder and compares every file it writes with the
# committed one; then writes the largest model and has kavernis-cli count it.
# cmake -DGENERATOR=... -DCLI=... -DSOURCE=<repository> -DOUT=<folder> -P check_output.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kav_make_sample ${OUT} failed: ${status}")
endif()
file(GLOB_RECURSE written RELATIVE ${OUT} ${OUT}/*)
list(LENGTH written count)
if(count LESS 9)
  message(FATAL_ERROR "kav_make_sample wrote only ${count} files: ${written}")
endif()
foreach(path IN LISTS written)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${path} ${SOURCE}/${path}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${path} differs from the committed file; run the sample_update target")
  endif()
endforeach()

execute_process(COMMAND ${GENERATOR} --max ${OUT}/max.vhm RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kav_make_sample --max failed: ${status}")
endif()
execute_process(COMMAND ${CLI} stats ${OUT}/max.vhm meshes RESULT_VARIABLE status
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "kavernis-cli stats on the largest model: ${status} ${errors}")
endif()
foreach(line "Vertices:            32767" "Faces/polygons:      32767"
             "Vertex normals:      32767" "Texture coordinates: 32767")
  string(FIND "${listing}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the largest model lacks \"${line}\":\n${listing}")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
