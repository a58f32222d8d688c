# Faster builds with the tools a Debian machine offers, when they are there:
# ccache for repeated builds (an explicit CMAKE_CXX_COMPILER_LAUNCHER wins),
# and lld, which links the test programs (each holds the whole core) in half
# the time of the default linker.
find_program(TRESMONT_CCACHE ccache)
if(TRESMONT_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TRESMONT_CCACHE})
endif()

option(TRESMONT_USE_LLD "Link with lld when the compiler can use it" ON)
if(TRESMONT_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TRESMONT_LINKER_LLD)
  if(TRESMONT_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
