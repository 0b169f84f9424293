# One warning set for every target of the suite.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  # GCC 12 (Debian bookworm's compiler) reports, at -O3, a memcpy of exabytes
  # that "may overlap" inside its own std::string wherever a one-letter string
  # literal is assigned to a string or put before one ("0" + digits): GCC bug
  # 105329, false every time, sixteen places in the suite. Rewriting each
  # would spread the compiler's fault through the code and come back with
  # the next such line, so GCC 12's Release builds (-O3; -O2 and -Os stay
  # silent) go without -Wrestrict. Other builds keep the flag out of the
  # compile commands, which clang-tidy reads and where it knows no such
  # warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
  if(SUITE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
