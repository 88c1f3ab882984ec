# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS).
# The install rules make their folders under the packager's umask, so that a
# umask of 077 would ship folders nobody else can enter; a package's folders
# are 0755 whatever it was. (The files get their modes from the install rules.)
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
set(folders ${CPACK_TEMPORARY_DIRECTORY})
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
    list(APPEND folders ${entry})
  endif()
endforeach()
file(CHMOD ${folders} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)

# The binaries are stripped by the install already; the compiler's notes in
# .comment and .note go too, as Debian's own packages are stripped.
find_program(TB_STRIP strip REQUIRED)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry} OR IS_SYMLINK ${entry})
    continue()
  endif()
  file(READ ${entry} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${TB_STRIP} --remove-section=.comment --remove-section=.note ${entry}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
