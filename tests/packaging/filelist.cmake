# wendra_expect_files(<root> <prefix> <expected list file> [EXTRA <files...>])
# Fails with the missing and the unexpected files when the regular files under <root> are not
# exactly those of the list, each with <prefix> in front, plus the EXTRA ones.
function(wendra_expect_files root prefix list_file)
    cmake_parse_arguments(ARG "" "" "EXTRA" ${ARGN})
    file(STRINGS ${list_file} listed)
    set(expected ${ARG_EXTRA})
    foreach(entry ${listed})
        list(APPEND expected ${prefix}${entry})
    endforeach()
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)

    set(missing ${expected})
    list(REMOVE_ITEM missing ${found})
    set(unexpected ${found})
    list(REMOVE_ITEM unexpected ${expected})
    if(missing OR unexpected)
        list(JOIN missing "\n  " missing_text)
        list(JOIN unexpected "\n  " unexpected_text)
        message(FATAL_ERROR "Files under ${root} differ from ${list_file}\n"
                            "missing:\n  ${missing_text}\nunexpected:\n  ${unexpected_text}")
    endif()
endfunction()

# wendra_run(<description> <command...>): runs the command and stops the test when it fails.
function(wendra_run description)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${description} failed (${status}):\n${out}${err}")
    endif()
endfunction()
