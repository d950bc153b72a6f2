# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The release notes (CHANGELOG.md) are the one history of the project; debian/changelog is made
# from them. Run as a script it writes debian/changelog again:
#   cmake -P packaging/debian_changelog.cmake
# and the configuration of every build fails while the file differs from what the notes make.
#
# Above the entries, a heading "## Unreleased" may gather what the next release brings; it goes
# into no changelog until it is given its version and date.
# Each entry of the notes begins with a heading "## VERSION - YYYY-MM-DD"; under it come
# paragraphs and items ("- text", continued by lines indented by two spaces). In the Debian
# changelog the entry is that of VERSION-1, the first package of each version; an item becomes
# "  * text", its continuation "    text", a paragraph line "  text", and each entry ends with the
# maintainer named in debian/control and the date at midnight UTC, which is also the time of every
# file in the package (dpkg-buildpackage takes SOURCE_DATE_EPOCH from it).

# Weekday and month names of the date, for the Debian changelog's RFC 2822 stamp.
function(rfc2822_midnight date variable)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" matched "${date}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # Sakamoto's rule for the day of the week, 0 for Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  set(${variable} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Adds the entry read so far to the changelog.
macro(finish_entry)
  if(version)
    string(REGEX REPLACE "^\n+" "" body "${body}")
    string(REGEX REPLACE "\n+$" "\n" body "${body}")
    rfc2822_midnight("${date}" stamp)
    string(APPEND changelog "daygild (${version}-1) unstable; urgency=medium\n\n${body}\n"
                            " -- ${maintainer}  ${stamp}\n\n")
    string(APPEND releases "    <release version=\"${version}\" date=\"${date}\"/>\n")
  endif()
endmacro()

# Sets `variable` to the Maintainer of the source package in `control`.
function(debian_maintainer control variable)
  file(STRINGS "${control}" maintainer REGEX "^Maintainer: " LIMIT_COUNT 1)
  string(REGEX REPLACE "^Maintainer: " "" maintainer "${maintainer}")
  set(${variable} "${maintainer}" PARENT_SCOPE)
endfunction()

# Sets DAYGILD_RELEASE_VERSION and DAYGILD_RELEASE_DATE from the newest entry of the notes in
# `markdown`, DAYGILD_APPSTREAM_RELEASES to AppStream's <release> lines of every entry, newest
# first, and `variable` to all entries as a Debian changelog signed by `maintainer`.
function(read_release_notes markdown maintainer variable)
  file(READ "${markdown}" text)
  # A list splits at semicolons: they wait behind a stand-in while the text is read by lines.
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(changelog "")
  set(releases "")
  set(version "")
  set(body "")
  set(newest_version "")
  set(newest_date "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      finish_entry()
      set(version "${CMAKE_MATCH_1}")
      set(date "${CMAKE_MATCH_2}")
      set(body "")
      if(NOT newest_version)
        set(newest_version "${version}")
        set(newest_date "${date}")
      endif()
      continue()
    elseif(line STREQUAL "## Unreleased" AND NOT version)
      continue()
    elseif(line MATCHES "^## ")
      message(FATAL_ERROR "${markdown}: a heading that is not \"## VERSION - YYYY-MM-DD\": ${line}")
    elseif(NOT version)
      continue()  # the introduction, and what is not released yet
    endif()
    string(LENGTH "${line}" length)
    if(length GREATER 78)
      message(FATAL_ERROR "${markdown}: longer than the 78 characters that leave room for the "
                          "Debian changelog's indent: ${line}")
    endif()
    if(line MATCHES "^- (.*)")
      string(APPEND body "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  (.*)")
      string(APPEND body "    ${CMAKE_MATCH_1}\n")
    elseif(line STREQUAL "")
      string(APPEND body "\n")
    else()
      string(APPEND body "  ${line}\n")
    endif()
  endforeach()
  finish_entry()
  if(NOT newest_version)
    message(FATAL_ERROR "${markdown} has no entry \"## VERSION - YYYY-MM-DD\"")
  endif()

  string(REGEX REPLACE "\n+$" "\n" changelog "${changelog}")
  string(REPLACE "${semicolon}" ";" changelog "${changelog}")
  set(${variable} "${changelog}" PARENT_SCOPE)
  set(DAYGILD_RELEASE_VERSION "${newest_version}" PARENT_SCOPE)
  set(DAYGILD_RELEASE_DATE "${newest_date}" PARENT_SCOPE)
  string(REGEX REPLACE "\n$" "" releases "${releases}")
  set(DAYGILD_APPSTREAM_RELEASES "${releases}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH root)
  debian_maintainer("${root}/debian/control" maintainer)
  read_release_notes("${root}/CHANGELOG.md" "${maintainer}" changelog)
  file(WRITE "${root}/debian/changelog" "${changelog}")
endif()
