# Libraries the tray program needs only for some windows and commands (the
# dialogs' common controls, the font and file choosers, the Startup-folder
# shortcut) or only for some entries (the socket library: sockets and name
# lookups, not echoes to addresses) load on first use, not at start: under
# Wine each one brings its own share of memory, and the font chooser's pulls
# in the printing system.
# One delay-import library per DLL, made at configure time from the list of
# the functions the programs call (delay-load/<dll>.def); a target links
# pelmora_delay_<dll> in place of <dll>. A comctl32 function missing from
# its list fails the link; comdlg32, ole32 and ws2_32 are among the
# toolchain's standard libraries (ws2_32 stays linked for the address
# constants it holds), so one missing there binds at start instead, which
# the tray program's test of its loaded libraries catches.
find_program(PELMORA_DLLTOOL NAMES ${mingw_prefix}-dlltool x86_64-w64-mingw32-dlltool dlltool REQUIRED)
set(delay_dir ${CMAKE_BINARY_DIR}/delay-load)
file(MAKE_DIRECTORY ${delay_dir})
foreach(dll comctl32 comdlg32 ole32 ws2_32)
  set(def ${CMAKE_CURRENT_LIST_DIR}/delay-load/${dll}.def)
  set(lib ${delay_dir}/lib${dll}_delay.a)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  execute_process(COMMAND ${PELMORA_DLLTOOL} --input-def ${def} --output-delaylib ${lib}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dlltool could not make ${lib}")
  endif()
  add_library(pelmora_delay_${dll} STATIC IMPORTED GLOBAL)
  set_target_properties(pelmora_delay_${dll} PROPERTIES IMPORTED_LOCATION ${lib})
endforeach()
