# expose_headers(target SCOPE header...)
# The target's own sources (PRIVATE) or its users (PUBLIC, INTERFACE) include these headers by
# their path from the source root, and no other file of the tree: each set is linked into a
# folder of the build of its own, which is the only include folder of the tree they get.
function(expose_headers name scope)
    if(scope STREQUAL "PRIVATE")
        set(root ${CMAKE_BINARY_DIR}/include/${name}.own)
    else()
        set(root ${CMAKE_BINARY_DIR}/include/${name})
    endif()
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(header ${ARGN})
        get_filename_component(folder ${root}/${header} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
    endforeach()
    target_include_directories(${name} ${scope} ${root})
endfunction()

# check_includes(target file...)
# The target builds only when none of the files includes SDL, stb or a file of the tree it does
# not see through its include folders (cmake/CheckIncludes.cmake).
function(check_includes name)
    set(rules ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes.cmake)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes.checked)
    file(GENERATE OUTPUT ${rules} CONTENT "set(LIBRARY ${name})
set(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
set(FILES \"${ARGN}\")
set(INCLUDE_DIRS \"$<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>\")
")
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${ARGN} ${rules} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
        COMMENT "Checking what ${name} includes"
        VERBATIM)
    add_custom_target(${name}_includes DEPENDS ${stamp})
    add_dependencies(${name} ${name}_includes)
endfunction()

# game_library(name DIRS dir... [HEADERS header...] [DEPS target...] [PRIVATE_DEPS target...] [EXCLUDE file...]
#              [ENGINE])
# A static library of every .cpp in the folders; new files need no edit here. Its users see
# HEADERS (by default every header of the folders) and what DEPS expose; PRIVATE_DEPS stay inside.
# Its files may include only what it sees, and no SDL or stb header, unless it is the ENGINE.
function(game_library name)
    cmake_parse_arguments(ARG "ENGINE" "" "DIRS;HEADERS;DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
    set(sources "")
    set(headers "")
    set(checked "")
    foreach(dir ${ARG_DIRS})
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
        list(APPEND sources ${found})
        list(APPEND checked ${found})
        file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.h)
        list(APPEND headers ${found})
        list(TRANSFORM found PREPEND ${CMAKE_SOURCE_DIR}/)
        list(APPEND checked ${found})
    endforeach()
    foreach(ex ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${ex})
    endforeach()
    if(NOT ARG_HEADERS)
        set(ARG_HEADERS ${headers})
    endif()
    if(sources)
        add_library(${name} STATIC ${sources})
        expose_headers(${name} PUBLIC ${ARG_HEADERS})
        if(NOT ARG_HEADERS STREQUAL headers)
            expose_headers(${name} PRIVATE ${headers})
        endif()
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
        if(NOT ARG_ENGINE)
            check_includes(${name} ${checked})
        endif()
    else()
        add_library(${name} INTERFACE)
        expose_headers(${name} INTERFACE ${ARG_HEADERS})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# use_game_data(target): the program finds the built data, the sources and the build folder.
function(use_game_data name)
    target_compile_definitions(${name} PRIVATE
        GAME_DATA_DIR="${GAME_DATA_DIR}"
        GAME_PACKED_DATA_DIR="${GAME_PACKED_DATA_DIR}"
        GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        GAME_BUILD_DIR="${CMAKE_BINARY_DIR}")
    if(TARGET gamedata)
        add_dependencies(${name} gamedata)
    endif()
    if(TARGET gamepackages)
        add_dependencies(${name} gamepackages)
    endif()
endfunction()

# game_tests(name DIR dir DEPS target... [TIMEOUT seconds])
# One GoogleTest program of every .cpp in the folder, run headless (dummy SDL drivers) from the build folder.
# Tests and benchmarks see the headers under tests/; the platform's insides only through platform_testing.
# TIMEOUT: how long one of its tests may run before CTest fails it.
function(game_tests name)
    cmake_parse_arguments(ARG "" "DIR;TIMEOUT" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/HeadlessEnvironment.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_headers GTest::gtest GTest::gtest_main)
    use_game_data(${name})
    set(properties)
    if(ARG_TIMEOUT)
        set(properties PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        ${properties})
endfunction()

# game_benchmark(name SOURCES file... DEPS target...)
function(game_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_headers benchmark::benchmark benchmark::benchmark_main)
    use_game_data(${name})
endfunction()
