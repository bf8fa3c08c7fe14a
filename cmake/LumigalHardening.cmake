# SPDX-License-Identifier: MIT
# The hardening distributions give the programs they ship, on every target of every build:
# position independent executables, a stack protector, relocations made read-only and bound at
# start, and the checked libc calls of _FORTIFY_SOURCE where the build optimises.
# tests/packaging/check-hardening.sh checks the programs for it.
option(LUMIGAL_HARDEN "Build with the hardening flags of distribution packages" ON)
set(LUMIGAL_FORTIFY_LEVEL 0)
if(NOT LUMIGAL_HARDEN)
  return()
endif()

include(CheckPIESupported)
include(CheckCXXSourceCompiles)

check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(WARNING "Executables are not linked position independent: ${pie_output}")
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro,-z,now)

# _FORTIFY_SOURCE works through the optimiser (and glibc warns without it), so it is left out
# of Debug builds. It is left out of sanitizer builds too: a fortified call goes to glibc's
# checked variant (__read_chk), which AddressSanitizer does not intercept, and an overflow there
# ends in a bare "buffer overflow detected" instead of the sanitizer's report of where the
# memory came from. Level 3 also checks sizes known only at run time (GCC 12, glibc 2.34);
# where it is not in effect, level 2.
if(NOT LUMIGAL_SANITIZE)
  set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
  check_cxx_source_compiles([[
#include <cstring>
#if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 3
#error _FORTIFY_SOURCE=3 is not in effect
#endif
int main() { return 0; }
]] LUMIGAL_HAVE_FORTIFY_SOURCE_3)
  unset(CMAKE_REQUIRED_FLAGS)
  if(LUMIGAL_HAVE_FORTIFY_SOURCE_3)
    set(LUMIGAL_FORTIFY_LEVEL 3)
  else()
    set(LUMIGAL_FORTIFY_LEVEL 2)
  endif()
  # The compiler or the distribution may define it already: undefined first, without a
  # warning about a redefinition.
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=${LUMIGAL_FORTIFY_LEVEL}>")
endif()
