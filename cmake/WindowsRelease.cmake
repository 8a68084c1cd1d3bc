# Included into the project by scripts/windows (CMAKE_PROJECT_Padmill_INCLUDE) for the Windows release only:
# gives padmill.exe and padmill-cli.exe the icon PADMILL_WINDOWS_ICON (an .ico) as their first icon
# resource, the one Explorer shows and Qt's windows platform takes for every window of the program.
if(NOT PADMILL_WINDOWS_ICON)
  message(FATAL_ERROR "The Windows release needs PADMILL_WINDOWS_ICON, the program's .ico")
endif()
enable_language(RC)
set(padmill_icon_rc ${CMAKE_BINARY_DIR}/padmill-icon.rc)
file(WRITE ${padmill_icon_rc} "IDI_ICON1 ICON \"${PADMILL_WINDOWS_ICON}\"\n")

# The targets are made further down; they get the resource once the project's files are read.
function(padmill_add_windows_icon)
  foreach(program IN ITEMS padmill padmill-cli)
    target_sources(${program} PRIVATE ${padmill_icon_rc})
    # windres reads the icon itself; a new icon remakes the resource.
    set_source_files_properties(${padmill_icon_rc} TARGET_DIRECTORY ${program}
                                PROPERTIES OBJECT_DEPENDS ${PADMILL_WINDOWS_ICON})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL padmill_add_windows_icon)
