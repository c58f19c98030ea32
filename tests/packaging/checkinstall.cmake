# Installs the build into an empty staging folder, as a packager does, and checks that exactly
# the listed files arrive, all of them under the prefix.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DEXPECTED=... -P checkinstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/filelist.cmake)

set(prefix opt/wendra)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
wendra_run("cmake --install" ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}
           ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /${prefix})
wendra_expect_files(${WORK_DIR} ${prefix}/ ${EXPECTED})

# Installed straight into a prefix, the desktop's MIME database there knows project files.
find_program(update_mime update-mime-database)
if(update_mime)
    set(direct ${WORK_DIR}/direct)
    wendra_run("cmake --install to a prefix" ${CMAKE_COMMAND} -E env --unset=DESTDIR
               ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${direct})
    if(NOT EXISTS ${direct}/share/mime/application/x-wendra-project.xml)
        message(FATAL_ERROR "the MIME database in ${direct}/share/mime was not updated")
    endif()

    # Uninstalled again (`make uninstall`), nothing of Wendra is left, and the MIME database
    # no longer knows project files; only the caches of the desktop stay.
    configure_file(${BUILD_DIR}/install_manifest.txt ${WORK_DIR}/installed-files.txt COPYONLY)
    wendra_run("uninstall" ${CMAKE_COMMAND} -DINSTALLED=${WORK_DIR}/installed-files.txt
               -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/uninstall.cmake)
    file(GLOB_RECURSE left LIST_DIRECTORIES false RELATIVE ${direct} ${direct}/*)
    list(FILTER left EXCLUDE REGEX "^share/mime/[^/]+$|^share/applications/mimeinfo.cache$")
    if(left)
        message(FATAL_ERROR "left after uninstalling: ${left}")
    endif()
endif()
