# cmake -DBUILD_DIR=<build folder> -P ForbiddenIncludes.cmake
# Builds the probe libraries, made like the game's own from tests/layers/<level>/Probe.cpp, and
# expects each build to fail naming every include game code may not make, and none it may.

set(failures "")

# probe(target REJECTS include... ALLOWS include...): the includes as Probe.cpp writes them.
function(probe target)
    cmake_parse_arguments(ARG "" "" "REJECTS;ALLOWS" ${ARGN})
    execute_process(
        COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(result EQUAL 0)
        list(APPEND failures "${target} built")
    endif()
    foreach(include ${ARG_REJECTS})
        string(FIND "${output}" ": ${include}" found)
        if(found EQUAL -1)
            list(APPEND failures "${target}: ${include} not named")
        endif()
    endforeach()
    foreach(include ${ARG_ALLOWS})
        string(FIND "${output}" ": ${include}" found)
        if(NOT found EQUAL -1)
            list(APPEND failures "${target}: ${include} named")
        endif()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
    if(failures)
        message("${output}")
    endif()
endfunction()

probe(layer_probe_screens
    REJECTS
        [["../../../platform/SdlInput.h"]] [["platform/EngineTesting.h"]] [["platform/SdlEngine.h"]]
        <SDL.h> <SDL2/SDL.h> <SDL_events.h> <stb/stb_image.h> <stb_image.h>
    ALLOWS
        [["base/FormattedException.h"]] [["platform/Win32.h"]] [["platform/hge.h"]] [["screens/Button.h"]]
        <sys/stat.h> <vector>)
probe(layer_probe_framework
    REJECTS [["gamelogic/Field.h"]] [["screens/Button.h"]]
    ALLOWS [["framework/Config.h"]] [["platform/hgefont.h"]])

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
