# The program icon carried inside the Windows executable, byte for byte, so that installation
# can write velorin.ico beside the installed copy (the Linux edition takes its PNG icon from the
# embedded site). Without host/velorin.ico the build goes on and installation writes no icon;
# the glob makes the build configure again once the file appears.
#
# Safe to include before or after host.cmake: the targets are attached once they all exist.

include_guard(GLOBAL)

function(velorin_attach_icon)
  if(NOT WIN32 OR NOT TARGET velorin_host)
    return()
  endif()
  file(GLOB velorin_icon CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/host/velorin.ico")
  if(velorin_icon)
    set(icon_s "${CMAKE_BINARY_DIR}/generated/program_icon.S")
    file(CONFIGURE OUTPUT "${icon_s}" CONTENT
"/* Generated: host/velorin.ico, byte for byte. */
\t.section .rdata,\"dr\"
\t.globl velorin_program_icon
\t.globl velorin_program_icon_end
\t.balign 16
velorin_program_icon:
\t.incbin \"${velorin_icon}\"
velorin_program_icon_end:
")
    # The assembler cannot see the file behind .incbin: name it as a dependency.
    set_source_files_properties("${icon_s}" PROPERTIES OBJECT_DEPENDS "${velorin_icon}")
    target_sources(velorin_host PRIVATE "${icon_s}")
    set_property(SOURCE "${CMAKE_SOURCE_DIR}/host/platform/install_win.cpp" APPEND PROPERTY
      COMPILE_DEFINITIONS VELORIN_PROGRAM_ICON)
  else()
    message(STATUS "host/velorin.ico not found: the installed program gets no icon file")
  endif()

endfunction()

if(TARGET velorin_host)
  velorin_attach_icon()
else()
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL velorin_attach_icon)
endif()
