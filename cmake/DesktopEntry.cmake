# Included by the install step with GAME_PROGRAM (the installed program's full path),
# GAME_ENTRY_IN, GAME_ENTRY_OUT and GAME_ENTRY_DIR: writes the desktop entry naming the
# program and installs it. A path holding a blank or another reserved character is quoted
# as desktop entries want: inside the quotes '"', '`', '$' and '\' take a backslash, and
# the value's own escaping doubles every backslash once more.
string(REPLACE "%" "%%" program "${GAME_PROGRAM}")
if(program MATCHES "[] \t\n\"'\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" program "${program}")
    string(REPLACE "\\" "\\\\" program "${program}")
    set(program "\"${program}\"")
endif()
set(GAME_PROGRAM "${program}")
configure_file(${GAME_ENTRY_IN} ${GAME_ENTRY_OUT} @ONLY)
file(INSTALL ${GAME_ENTRY_OUT} DESTINATION ${GAME_ENTRY_DIR})
