# Compiles "#include ALLOWED" and "#include FORBIDDEN" with the include paths
# INCLUDES: the first must compile, the second must fail because the header
# is not found.
file(MAKE_DIRECTORY ${WORK_DIR})
set(flags -std=c++20 -fsyntax-only -x c++)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()

function(compile header out_result out_output)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(source ${WORK_DIR}/${name}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

compile(${ALLOWED} result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${ALLOWED} should compile here:\n${output}")
endif()

compile(${FORBIDDEN} result output)
if(result EQUAL 0)
  message(FATAL_ERROR "${FORBIDDEN} compiled, but it belongs to a higher layer")
endif()
string(REPLACE "." "\\." pattern "${FORBIDDEN}")
if(NOT output MATCHES "${pattern}: No such file or directory")
  message(FATAL_ERROR "${FORBIDDEN} failed for another reason than not being found:\n${output}")
endif()
