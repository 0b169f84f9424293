# The full-screen programs start faster with the C++ runtime linked in: no
# shared C++ library to load and relocate at every start. Sanitizer builds
# keep the shared one, whose allocation functions the sanitizers replace.
function(suite_program target)
  if(NOT SUITE_SANITIZE AND NOT SUITE_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
