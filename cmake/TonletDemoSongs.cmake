# The demo songs of resources/demo. The editor looks for them in the "demo"
# folder of its program folder, the folder of the program file: the build
# copies them there (TONLET_PROGRAM_DIR, where Source/app puts the editor)
# and an install puts them beside the installed program.
include(GNUInstallDirs)

set(TONLET_PROGRAM_DIR "${CMAKE_BINARY_DIR}/Source/app" CACHE INTERNAL "The folder of the editor's program file")

file(GLOB TONLET_DEMO_SONGS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/demo/*.nvxabc")
set(copies "")
foreach(song IN LISTS TONLET_DEMO_SONGS)
  get_filename_component(name "${song}" NAME)
  set(copy "${TONLET_PROGRAM_DIR}/demo/${name}")
  add_custom_command(OUTPUT "${copy}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${song}" "${copy}"
    DEPENDS "${song}" VERBATIM)
  list(APPEND copies "${copy}")
endforeach()
add_custom_target(tonlet_demo_songs ALL DEPENDS ${copies})
install(FILES ${TONLET_DEMO_SONGS} DESTINATION "${CMAKE_INSTALL_BINDIR}/demo")
