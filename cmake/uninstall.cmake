# Removes the files that `make install` installed, as listed in INSTALLED, and brings the
# desktop's MIME and application caches under that prefix up to date, so that the file type and
# the menu entry go too.
#   cmake -DINSTALLED=<list of installed files> -P uninstall.cmake
if(NOT EXISTS "${INSTALLED}")
    message(FATAL_ERROR "Nothing to uninstall: ${INSTALLED} does not exist (make install writes it).")
endif()

file(STRINGS "${INSTALLED}" files)
set(prefix)
foreach(file ${files})
    if(file MATCHES "^(.*)/share/mime/packages/nl\\.wendra\\.planner\\.xml$")
        set(prefix "${CMAKE_MATCH_1}")
    endif()
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
    endif()
endforeach()

if(prefix)
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    if(update_mime AND IS_DIRECTORY "${prefix}/share/mime/packages")
        execute_process(COMMAND ${update_mime} "${prefix}/share/mime")
    endif()
    if(update_desktop AND IS_DIRECTORY "${prefix}/share/applications")
        execute_process(COMMAND ${update_desktop} -q "${prefix}/share/applications")
    endif()
endif()
file(REMOVE "${INSTALLED}")
