# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash disable=SC2034
# The product's names and the sizes of its icon, written once: the scripts source this file, and
# CMake reads the same lines (cmake/product.cmake). So one NAME=value a line, a list in
# parentheses, no quotes, comments on lines of their own.

# The program's display name and the title of its window.
PRODUCT_NAME=Daygild
# Its name on a Chinese desktop and in the Windows Start menu.
CHINESE_NAME=日进斗金
# The name under which the desktop knows it: launcher, icons, software-centre entry.
APP_ID=io.github.daygild.Daygild
# The sizes of the desktop icon theme, in pixels; the Windows icon holds the same.
ICON_SIZES=(16 24 32 48 64 128 256)
