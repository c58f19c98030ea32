# Shared compile settings and helpers for every target of the project.

add_library(wendra_settings INTERFACE)
target_compile_options(wendra_settings INTERFACE -Wall -Wextra -Wpedantic)
if(WENDRA_WERROR)
    target_compile_options(wendra_settings INTERFACE -Werror)
endif()
target_compile_definitions(wendra_settings INTERFACE
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_UP_TO=0x060400)

# wendra_add_layer(<target> [DIR <dir>] [PUBLIC <libs...>] [PRIVATE <libs...>])
# One static library from every .cpp in the folder (non-recursive), so that new
# files join their layer without touching the build scripts. A dependency is PUBLIC only when
# one of the layer's headers includes it; whatever only the .cpp files use stays PRIVATE, so a
# layer's users see exactly what its headers promise.
function(wendra_add_layer target)
    cmake_parse_arguments(ARG "" "DIR" "PUBLIC;PRIVATE" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} wendra_settings)
endfunction()

# wendra_add_tests(LIBS <libs...>)
# Every tst_*.cpp in the calling folder becomes one QtTest executable and one CTest test.
function(wendra_add_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(test_source ${tests})
        get_filename_component(name ${test_source} NAME_WE)
        add_executable(${name} ${test_source})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test wendra_settings)
        target_compile_definitions(${name} PRIVATE
            WENDRA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
            WENDRA_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
        add_test(NAME ${name} COMMAND ${name})
        # The desktop's list of recent files is the test's own, never the user's.
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-output/xdg-data"
            TIMEOUT 300)
    endforeach()
    # Every shots_*.cpp only saves pictures for people to look at: built and run by the
    # `screenshots` target (make screenshots), outside the test suite and the default build.
    file(GLOB shots CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shots_*.cpp)
    foreach(shots_source ${shots})
        get_filename_component(name ${shots_source} NAME_WE)
        add_executable(${name} EXCLUDE_FROM_ALL ${shots_source})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test wendra_settings)
        target_compile_definitions(${name} PRIVATE
            WENDRA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
            WENDRA_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
        add_custom_target(run_${name}
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
                    $<TARGET_FILE:${name}>
            DEPENDS ${name} VERBATIM)
        add_dependencies(screenshots run_${name})
    endforeach()
endfunction()
