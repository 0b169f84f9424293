# The full-screen programs start faster linked whole (a static PIE, so that
# their addresses still change from run to run): no shared library to find,
# load and relocate at every start, about a millisecond of each start. That
# needs the archives of the terminal library and of zlib; without them, or in sanitizer and
# fuzz builds (whose runtimes replace the allocation functions of the shared
# C library), the programs link the C++ runtime in and the rest shared.
include(CheckLinkerFlag)
set(SUITE_STATIC_PROGRAMS OFF)
if(NOT SUITE_SANITIZE AND NOT SUITE_FUZZ)
  find_library(SUITE_NCURSESW_ARCHIVE NAMES libncursesw.a)
  find_library(SUITE_TINFO_ARCHIVE NAMES libtinfo.a)
  find_library(SUITE_ZLIB_ARCHIVE NAMES libz.a)
  check_linker_flag(CXX -static-pie SUITE_LINKS_STATIC_PIE)
  if(SUITE_NCURSESW_ARCHIVE AND SUITE_TINFO_ARCHIVE AND SUITE_ZLIB_ARCHIVE AND SUITE_LINKS_STATIC_PIE)
    set(SUITE_STATIC_PROGRAMS ON)
  endif()
endif()

#
# suite_program(target [SHARED_C_LIBRARY]): SHARED_C_LIBRARY for a program
# that looks names up on the network (getaddrinfo loads the name-service
# modules of the shared C library at run time); it links the C++ runtime in.
function(suite_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "SHARED_C_LIBRARY" "" "")
  if(SUITE_STATIC_PROGRAMS AND NOT program_SHARED_C_LIBRARY)
    target_link_options(${target} PRIVATE -static-pie)
  elseif(NOT SUITE_SANITIZE AND NOT SUITE_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# A program that prints links the PDF destination and with it cairo and
# fontconfig, which are shared libraries only: it is linked as a PIE with the
# shared C library and those, the terminal library's archives and the C++
# runtime still linked in. Its start loads those libraries (see
# bench/README.md, program_bench).
function(suite_printing_program target)
  target_link_libraries(${target} PRIVATE suite_host_pdf)
  if(NOT SUITE_SANITIZE AND NOT SUITE_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
