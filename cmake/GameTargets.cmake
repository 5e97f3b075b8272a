# game_library(name DIRS dir... [DEPS target...] [EXCLUDE file...])
# A static library of every .cpp in the folders; new files need no edit here.
function(game_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
    set(sources "")
    foreach(dir ${ARG_DIRS})
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
        list(APPEND sources ${found})
    endforeach()
    foreach(ex ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${ex})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# use_game_data(target): the program finds the built data, the sources and the build folder.
function(use_game_data name)
    target_compile_definitions(${name} PRIVATE
        GAME_DATA_DIR="${GAME_DATA_DIR}"
        GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        GAME_BUILD_DIR="${CMAKE_BINARY_DIR}")
    if(TARGET gamedata)
        add_dependencies(${name} gamedata)
    endif()
endfunction()

# game_tests(name DIR dir DEPS target...)
# One GoogleTest program of every .cpp in the folder, run headless (dummy SDL drivers) from the build folder.
function(game_tests name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/HeadlessEnvironment.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    use_game_data(${name})
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST)
endfunction()

# game_benchmark(name SOURCES file... DEPS target...)
function(game_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
    use_game_data(${name})
endfunction()
