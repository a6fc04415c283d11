# The Windows library exports its one entry point and nothing else (the host looks it up
# by name; anything more would be the static libraries' functions leaking out).
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${LIBRARY}")
endif()
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" names "${table}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_@]*" rows "${names}")
list(TRANSFORM rows REPLACE "^.*\\] " "")
set(exported ${rows})
if(NOT exported STREQUAL "DravinCompute")
    message(FATAL_ERROR "${LIBRARY} exports: ${exported}")
endif()
