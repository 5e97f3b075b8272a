# cmake -DRULES=<file> -P CheckIncludes.cmake
# Fails the build of a game library when one of its files includes what the library may not:
# - an SDL or stb header: they are the platform's own, game code goes through the engine interface;
# - a file of the tree outside the library's include folders (its own headers and what its
#   dependencies expose), such as the engine's SDL implementation or a layer above.
# Include folders alone do not hold this: the system folders hold SDL2 and stb, and a path
# relative to the including file reaches any file of the tree.
# RULES sets LIBRARY, SOURCE_DIR, FILES (absolute paths) and INCLUDE_DIRS.
include(${RULES})

# Line number of the first occurrence of text in content, whose first character is a newline.
function(line_of content text out)
    string(FIND "${content}" "${text}" pos)
    math(EXPR pos "${pos} + 1")
    string(SUBSTRING "${content}" 0 ${pos} head)
    string(REGEX MATCHALL "\n" newlines "${head}")
    list(LENGTH newlines line)
    set(${out} ${line} PARENT_SCOPE)
endfunction()

# Whether a quoted include names a header the library sees through its include folders.
function(visible header out)
    set(${out} FALSE PARENT_SCOPE)
    if(header MATCHES "(^|/)\\.\\.(/|$)")
        return()
    endif()
    foreach(dir ${INCLUDE_DIRS})
        if(EXISTS ${dir}/${header})
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

set(faults "")
foreach(file ${FILES})
    file(READ ${file} content)
    string(PREPEND content "\n")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    string(REGEX MATCHALL "\n[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]*[>\"]" includes "${content}")
    foreach(include ${includes})
        string(REGEX MATCH "([<\"])([^>\"]*)" _ "${include}")
        set(header ${CMAKE_MATCH_2})
        set(fault "")
        if(CMAKE_MATCH_1 STREQUAL "<")
            if(header MATCHES "^(SDL|stb[_./])")
                set(fault "<${header}>: SDL and stb are the platform's own, game code includes the engine interface")
            endif()
        else()
            visible(${header} seen)
            if(NOT seen)
                set(fault "\"${header}\" is not among the headers ${LIBRARY} sees: its own and those its \
dependencies expose, named by their path from the source root")
            endif()
        endif()
        if(fault)
            line_of("${content}" "${include}" line)
            list(APPEND faults "${shown}:${line}: ${fault}")
        endif()
    endforeach()
endforeach()

if(faults)
    foreach(fault ${faults})
        message(NOTICE "${fault}")
    endforeach()
    list(LENGTH faults count)
    message(FATAL_ERROR "${LIBRARY}: ${count} include(s) that break the layers")
endif()
