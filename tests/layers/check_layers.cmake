# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Fails when a file of one floor includes a header of a floor it may not stand on (the house is
# built bottom-up, and an include that runs up a floor would tie a lower floor to a higher one),
# or when code outside platform/ asks which system it is built for: that choice is made once, by
# CMake, between the per-system files.
# Run by CTest as: cmake -DROOT=<source tree> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_engine engine)
set(allowed_style style)
set(allowed_settings settings engine)
set(allowed_display display style engine)
set(allowed_platform platform engine)
set(allowed_window window platform display settings style engine)
set(allowed_app app window platform settings engine)

set(floors engine style settings display platform window app)
set(faults "")
foreach(floor IN LISTS floors)
  file(GLOB sources "${ROOT}/${floor}/*.h" "${ROOT}/${floor}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" system_checks REGEX "^#[ ]*(if|ifdef|ifndef|elif).*(_WIN32|Q_OS_)")
    if(system_checks AND NOT floor STREQUAL "platform")
      string(APPEND faults "\n  ${source}: a system check outside platform/: ${system_checks}")
    endif()
    file(STRINGS "${source}" includes REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        string(APPEND faults "\n  ${source}: \"${header}\" does not name its floor")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" used "${header}")
      if(NOT used IN_LIST allowed_${floor})
        string(APPEND faults "\n  ${source}: ${floor} may not include \"${header}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Files that break the floors:${faults}")
endif()
