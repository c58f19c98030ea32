# The release notes in the software-centre metadata and in the Debian change log start with
# the version that is being built.
#   cmake -DVERSION=... -DMETAINFO=... -DCHANGELOG=... -P checkversion.cmake
file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
    message(FATAL_ERROR "${METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${METAINFO}: newest release ${CMAKE_MATCH_1}, building ${VERSION}")
endif()
file(STRINGS ${CHANGELOG} first LIMIT_COUNT 1)
if(NOT first MATCHES "^wendra \\(([^)]+)\\) " OR NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${CHANGELOG}: '${first}' is not the entry for ${VERSION}")
endif()
