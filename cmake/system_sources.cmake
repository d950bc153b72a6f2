# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The one place that chooses the operating system's files. What differs between the systems
# lives in one file per system named after the concern's header: <concern>_posix.cpp and
# <concern>_windows.cpp beside <concern>.h. A concern that one system alone has carries that
# system's suffix in every file name, its header's included (desktop_entry_posix.h), so that an
# include of it shows what it stands on. Code never asks which system it is built for.
#
# daygild_system_sources(<target> <concern>... [POSIX_ONLY <concern>...]
#                        [WINDOWS_ONLY <concern>...])
function(daygild_system_sources target)
  cmake_parse_arguments(ARG "" "" "POSIX_ONLY;WINDOWS_ONLY" ${ARGN})
  if(WIN32)
    set(suffix windows)
    set(own ${ARG_WINDOWS_ONLY})
  else()
    set(suffix posix)
    set(own ${ARG_POSIX_ONLY})
  endif()
  foreach(concern IN LISTS ARG_UNPARSED_ARGUMENTS own)
    target_sources(${target} PRIVATE ${concern}_${suffix}.cpp)
  endforeach()
endfunction()
