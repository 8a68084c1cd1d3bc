# padmill_platform_sources(<target> WINDOWS <file>... POSIX <file>... SYSTEM <name>...)
#
# Gives the target its folder's side of each seam to the system (docs/architecture.md, "One platform
# rule"): the WINDOWS files on Windows; elsewhere the POSIX files, which hold only calls every POSIX
# system has, and for each SYSTEM name the file of the system itself, <name><system>.cpp
# (…Linux.cpp on Linux), for what POSIX has no call for. A system without one of its files stops
# the configuration, naming every file to add.
function(padmill_platform_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 seams "" "" "WINDOWS;POSIX;SYSTEM")
  if(WIN32)
    set(files ${seams_WINDOWS})
  elseif(UNIX)
    set(files ${seams_POSIX})
    foreach(name IN LISTS seams_SYSTEM)
      list(APPEND files ${name}${CMAKE_SYSTEM_NAME}.cpp)
    endforeach()
  else()
    message(FATAL_ERROR "${target} has no platform files for ${CMAKE_SYSTEM_NAME}, which is neither Windows "
                        "nor a POSIX system")
  endif()
  set(missing)
  foreach(file IN LISTS files)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${file})
      list(APPEND missing ${path})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "${target} has no platform files for ${CMAKE_SYSTEM_NAME}: add ${missing}")
  endif()
  target_sources(${target} PRIVATE ${files})
endfunction()
