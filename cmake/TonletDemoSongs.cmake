# The demo songs of resources/demo. The editor looks for them in the "demo"
# folder of its program folder, the folder of the program file: the build
# copies them there (TONLET_PROGRAM_DIR, where Source/app puts the editor)
# and an install puts them beside the installed program.
include(GNUInstallDirs)

set(TONLET_PROGRAM_DIR "${CMAKE_BINARY_DIR}/Source/app" CACHE INTERNAL "The folder of the editor's program file")

# The files of resources/FOLDER matching PATTERN, copied by TARGET into the
# folder FOLDER beside the editor and installed beside the installed one.
function(tonlet_files_beside_program TARGET FOLDER PATTERN)
  file(GLOB files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/${FOLDER}/${PATTERN}")
  set(copies "")
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    set(copy "${TONLET_PROGRAM_DIR}/${FOLDER}/${name}")
    add_custom_command(OUTPUT "${copy}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${copy}"
      DEPENDS "${file}" VERBATIM)
    list(APPEND copies "${copy}")
  endforeach()
  add_custom_target(${TARGET} ALL DEPENDS ${copies})
  install(FILES ${files} DESTINATION "${CMAKE_INSTALL_BINDIR}/${FOLDER}")
endfunction()

tonlet_files_beside_program(tonlet_demo_songs demo "*.nvxabc")
