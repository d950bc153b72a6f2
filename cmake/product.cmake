# The product's app id and icon sizes are written once, in tools/lib/product.sh, which the scripts
# source; the build reads the same lines into DAYGILD_APP_ID and DAYGILD_ICON_SIZES.
set(product_file "${PROJECT_SOURCE_DIR}/tools/lib/product.sh")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${product_file}")
file(STRINGS "${product_file}" product_lines ENCODING UTF-8 REGEX "^(APP_ID|ICON_SIZES)=")
foreach(line IN LISTS product_lines)
  # NAME=value, or NAME=(a list) as bash writes one.
  string(REGEX MATCH "^([A-Z_]+)=\\(?([^()]*)\\)?$" line_matched "${line}")
  separate_arguments(value UNIX_COMMAND "${CMAKE_MATCH_2}")
  set(DAYGILD_${CMAKE_MATCH_1} ${value})
endforeach()
if(NOT DAYGILD_APP_ID OR NOT DAYGILD_ICON_SIZES)
  message(FATAL_ERROR "${product_file} names no APP_ID or no ICON_SIZES")
endif()
