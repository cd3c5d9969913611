# The help documents of resources/help. The editor opens them from the
# "help" folder of its program folder: the build copies them beside the
# editor (TONLET_PROGRAM_DIR) and an install puts them beside the installed
# program, as it does with the demo songs.
include(GNUInstallDirs)

file(GLOB TONLET_HELP_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/help/*")
set(copies "")
foreach(file IN LISTS TONLET_HELP_FILES)
  get_filename_component(name "${file}" NAME)
  set(copy "${TONLET_PROGRAM_DIR}/help/${name}")
  add_custom_command(OUTPUT "${copy}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${copy}"
    DEPENDS "${file}" VERBATIM)
  list(APPEND copies "${copy}")
endforeach()
add_custom_target(tonlet_help_files ALL DEPENDS ${copies})
install(FILES ${TONLET_HELP_FILES} DESTINATION "${CMAKE_INSTALL_BINDIR}/help")
