# Builds the Debian package from the build folder, unpacks it into a scratch root with
# dpkg-deb -x and checks what a user would get: every file in place with its owner and mode,
# the run-time dependencies, and a console tool that runs.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DEXPECTED=... -P checkdeb.cmake
include(${CMAKE_CURRENT_LIST_DIR}/filelist.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/root)
wendra_run("cpack" cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
file(GLOB packages ${WORK_DIR}/wendra_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one wendra_*.deb in ${WORK_DIR}, found: ${packages}")
endif()

wendra_run("dpkg-deb -x" dpkg-deb -x ${packages} ${WORK_DIR}/root)
wendra_expect_files(${WORK_DIR}/root usr/ ${EXPECTED}
    EXTRA usr/share/doc/wendra/changelog.gz usr/share/doc/wendra/copyright)

# Owned by root, programs executable by all, everything else readable by all.
execute_process(COMMAND dpkg-deb -c ${packages} OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" entries "${listing}")
foreach(entry ${entries})
    if(entry MATCHES "^([^ ]+) ([^ ]+) +[0-9]+ [^ ]+ [^ ]+ \\./(.*)$")
        set(mode ${CMAKE_MATCH_1})
        set(owner ${CMAKE_MATCH_2})
        set(path ${CMAKE_MATCH_3})
        if(mode MATCHES "^d")
            set(wanted drwxr-xr-x)
        elseif(path MATCHES "^usr/bin/")
            set(wanted -rwxr-xr-x)
        else()
            set(wanted -rw-r--r--)
        endif()
        if(NOT mode STREQUAL wanted OR NOT owner STREQUAL "root/root")
            message(FATAL_ERROR "${path}: ${mode} ${owner}, expected ${wanted} root/root")
        endif()
    endif()
endforeach()

execute_process(COMMAND dpkg-deb -f ${packages} Depends OUTPUT_VARIABLE depends)
foreach(needed libqt6widgets6 libqt6svg6 fonts-crosextra-carlito fonts-dejavu-core qt6-translations-l10n)
    if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
        message(FATAL_ERROR "Depends lacks ${needed}: ${depends}")
    endif()
endforeach()

# The packaged (stripped) tool still runs and writes a project that it reads back.
execute_process(COMMAND ${WORK_DIR}/root/usr/bin/wendra-cli sample
    OUTPUT_FILE ${WORK_DIR}/sample.wdproj RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "packaged wendra-cli sample failed (${status})")
endif()
wendra_run("packaged wendra-cli normalize"
    ${WORK_DIR}/root/usr/bin/wendra-cli normalize ${WORK_DIR}/sample.wdproj)
