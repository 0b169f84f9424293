# The programs link the system's shared libraries (the C library, the C++
# runtime, the terminal library), so that the system's updates of those reach
# them and the C library's name-service modules can be loaded.
#
# SUITE_STATIC_LINK links the full-screen programs whole instead, as static
# PIEs (their addresses still change from run to run): no shared library to
# find, load and relocate at every start. That needs the archives of the
# terminal library and of zlib, and it cannot be had in sanitizer and fuzz
# builds (whose runtimes replace the allocation functions of the shared C
# library).
option(SUITE_STATIC_LINK "Link the full-screen programs whole (static PIE)" OFF)
include(CheckLinkerFlag)
set(SUITE_STATIC_PROGRAMS OFF)
if(SUITE_STATIC_LINK)
  if(SUITE_SANITIZE OR SUITE_FUZZ)
    message(FATAL_ERROR "SUITE_STATIC_LINK cannot be had with SUITE_SANITIZE or SUITE_FUZZ")
  endif()
  find_library(SUITE_NCURSESW_ARCHIVE NAMES libncursesw.a)
  find_library(SUITE_TINFO_ARCHIVE NAMES libtinfo.a)
  find_library(SUITE_ZLIB_ARCHIVE NAMES libz.a)
  check_linker_flag(CXX -static-pie SUITE_LINKS_STATIC_PIE)
  if(NOT SUITE_NCURSESW_ARCHIVE OR NOT SUITE_TINFO_ARCHIVE OR NOT SUITE_ZLIB_ARCHIVE OR NOT SUITE_LINKS_STATIC_PIE)
    message(FATAL_ERROR
      "SUITE_STATIC_LINK needs libncursesw.a, libtinfo.a, libz.a and a linker that makes static PIEs")
  endif()
  set(SUITE_STATIC_PROGRAMS ON)
endif()

# suite_program(target [SHARED_C_LIBRARY]): with SUITE_STATIC_LINK, a
# program is linked whole, or, with SHARED_C_LIBRARY, with the shared C
# library and the C++ runtime linked in: a program that looks names up on the
# network (getaddrinfo loads the name-service modules of the shared C library
# at run time) or links libraries that are shared only. Otherwise nothing
# changes: the shared link.
function(suite_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "SHARED_C_LIBRARY" "" "")
  if(NOT SUITE_STATIC_PROGRAMS)
    return()
  endif()
  if(program_SHARED_C_LIBRARY)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  else()
    target_link_options(${target} PRIVATE -static-pie)
  endif()
endfunction()

# The module of the PDF destination, avpdf.so, in libexec/aviation-suite
# under the prefix (a private module: no library search path holds it); a
# program finds it by the path from its own directory, which holds for the
# build tree too (the module is built there at that path).
set(SUITE_MODULE_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${PROJECT_NAME})
file(RELATIVE_PATH SUITE_MODULE_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${SUITE_MODULE_DIR})

# A program that prints loads the PDF destination, and with it libharu and
# fontconfig (shared libraries only), from the module avpdf.so when a printer
# is a pdf:DIR; other starts load none of them.
function(suite_printing_program target)
  add_dependencies(${target} avpdf)
  suite_program(${target} SHARED_C_LIBRARY)
endfunction()
