# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The product's names and icon sizes are written once, in tools/lib/product.sh, which the scripts
# source; the build reads the same lines into DAYGILD_PRODUCT_NAME, DAYGILD_CHINESE_NAME,
# DAYGILD_APP_ID and DAYGILD_ICON_SIZES, and hands the names to the code through daygild::product.
set(product_file "${PROJECT_SOURCE_DIR}/tools/lib/product.sh")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${product_file}")
file(STRINGS "${product_file}" product_lines ENCODING UTF-8 REGEX "^(PRODUCT_NAME|CHINESE_NAME|APP_ID|ICON_SIZES)=")
foreach(line IN LISTS product_lines)
  # NAME=value, or NAME=(a list) as bash writes one.
  string(REGEX MATCH "^([A-Z_]+)=\\(?([^()]*)\\)?$" line_matched "${line}")
  separate_arguments(value UNIX_COMMAND "${CMAKE_MATCH_2}")
  set(DAYGILD_${CMAKE_MATCH_1} ${value})
endforeach()
foreach(name IN ITEMS PRODUCT_NAME CHINESE_NAME APP_ID ICON_SIZES)
  if(NOT DAYGILD_${name})
    message(FATAL_ERROR "${product_file} names no ${name}")
  endif()
endforeach()
# The names as C string literals, for the code that shows or registers them.
add_library(product INTERFACE)
target_compile_definitions(product INTERFACE DAYGILD_PRODUCT_NAME="${DAYGILD_PRODUCT_NAME}"
                                             DAYGILD_CHINESE_NAME="${DAYGILD_CHINESE_NAME}"
                                             DAYGILD_APP_ID="${DAYGILD_APP_ID}")
add_library(daygild::product ALIAS product)
