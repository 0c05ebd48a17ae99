# Wine maps a program's code from the file, and Linux maps the 64 KiB
# around each page a program runs, so code that never runs still costs
# memory when it sits between code that does. pelmora_cold_code_first(TARGET
# LIST) links the input sections LIST names (linker-script patterns) as one
# block at the start of .text, ahead of the rest, in the toolchain's own
# default script: ld --verbose prints it, and the block goes right after its
# .init. Should the script not have that line, the target links with the
# default script, as before.
function(pelmora_cold_code_first target list)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  execute_process(COMMAND ${CMAKE_LINKER} --verbose OUTPUT_VARIABLE verbose
                  RESULT_VARIABLE status)
  string(REGEX MATCH "\n=+\n(.*)\n=+\n" script "${verbose}")
  set(script "${CMAKE_MATCH_1}")
  set(init "KEEP (*(SORT_NONE(.init)))")
  string(FIND "${script}" "${init}" at)
  if(NOT status EQUAL 0 OR at EQUAL -1)
    message(WARNING "${CMAKE_LINKER} printed no default script with ${init}: "
                    "${target} links without its cold code first")
    return()
  endif()
  file(READ ${list} cold)
  string(REPLACE "${init}" "${init}\n${cold}" script "${script}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.ld)
  file(WRITE ${out} "${script}\n")
  target_link_options(${target} PRIVATE LINKER:-T,${out})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${out})
endfunction()
