# The release build is hardened as Debian builds its own packages (debian/rules asks the same of the
# package): the flags come from dpkg-buildflags with every hardening feature on (bindnow included, PIE
# being the compiler's default), read when CMake configures rather than copied here. The build type
# keeps choosing the optimisation and debug information, so dpkg's -g -O2 are stripped. dpkg 1.21 (Debian 12) does not
# yet give -fstack-clash-protection and -fcf-protection, which later releases do by default; they are
# appended through dpkg's own maintainer variables where the compiler takes them.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)

function(padmill_use_debian_build_flags)
  find_program(PADMILL_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT PADMILL_DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags not found: the build is not hardened")
    return()
  endif()

  set(later_defaults "")
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "PADMILL_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      list(APPEND later_defaults ${flag})
    endif()
  endforeach()
  list(JOIN later_defaults " " later_defaults)

  set(dpkg_env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
               "DEB_CXXFLAGS_MAINT_APPEND=${later_defaults}")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env ${dpkg_env} ${PADMILL_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${kind} ${flags})
  endforeach()
  message(STATUS "Debian build flags: ${CPPFLAGS} ${CXXFLAGS} | ${LDFLAGS}")
  add_compile_options(${CPPFLAGS} ${CXXFLAGS})
  add_link_options(${LDFLAGS})
endfunction()
