# Run by CPack after it has installed the stripped files for the Debian package and before it
# packs them: takes the compiler's .comment and the .note section out of the program, as Debian's
# dh_strip does and a plain strip does not.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*/lib/daygild/daygild")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_OBJCOPY_EXECUTABLE}" --remove-section=.comment
                          --remove-section=.note "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
