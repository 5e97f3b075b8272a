# cmake -DDATA_DIR=<data> -DOUT_DIR=<folder> -DPACKER=<packer> -P PackData.cmake
# Makes OUT_DIR a data folder the game runs from: one package of everything in
# DATA_DIR, and beside it, loose, what the engine opens by its path on disk: the
# music streams and the window icon.
set(loose music gfx/icon.png)

get_filename_component(stage ${OUT_DIR}.stage ABSOLUTE)
file(REMOVE_RECURSE ${OUT_DIR} ${stage})
file(COPY ${DATA_DIR}/ DESTINATION ${stage})
foreach(path ${loose})
    file(REMOVE_RECURSE ${stage}/${path})
endforeach()
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${PACKER} ${stage} ${OUT_DIR}/data.pak RESULT_VARIABLE failed OUTPUT_QUIET)
file(REMOVE_RECURSE ${stage})
if(failed)
    message(FATAL_ERROR "Packing ${DATA_DIR} failed")
endif()
foreach(path ${loose})
    get_filename_component(folder ${OUT_DIR}/${path} DIRECTORY)
    file(COPY ${DATA_DIR}/${path} DESTINATION ${folder})
endforeach()
