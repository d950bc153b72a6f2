#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Draws the program icon, a gold coin with a yen sign and a sparkle, with ImageMagick, packs it as
# a multi-size Windows icon and scales it to the sizes of the desktop's icon theme. The results are
# committed, so that a build needs no ImageMagick; run this only to change them.
# packaging/icons/goldmere.svg is the same picture drawn by hand; change it together with this one.
#   apt-get install imagemagick fonts-inter
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"
cd "$ROOT/assets"
font=/usr/share/fonts/opentype/inter/Inter-Bold.otf

# The sparkle is the widget's own star: points 2.2 s from the centre, inner corners 0.55 s.
star() { # x y s
    awk -v x="$1" -v y="$2" -v s="$3" 'BEGIN {
        printf "polygon %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g %g,%g",
            x, y-2.2*s, x+0.55*s, y-0.55*s, x+2.2*s, y, x+0.55*s, y+0.55*s,
            x, y+2.2*s, x-0.55*s, y+0.55*s, x-2.2*s, y, x-0.55*s, y-0.55*s }'
}

convert -size 256x256 xc:none \
    -fill '#8C6929' -draw 'circle 128,132 128,12' \
    -fill '#C8922F' -draw 'circle 128,126 128,8' \
    \( -size 208x208 radial-gradient:'#FFE9A6-#E8B14A' \) -geometry +24+22 \
    \( -size 256x256 xc:none -fill white -draw 'circle 128,126 128,22' \) \
    -compose over -composite \
    -fill none -stroke '#B07F2A' -strokewidth 5 -draw 'circle 128,126 128,34' \
    -stroke none -fill '#6B4C17' -font "$font" -pointsize 132 -gravity center \
    -annotate +0+2 '¥' -gravity northwest \
    -fill '#FFFBEA' -draw "$(star 196 58 11)" \
    -depth 8 goldmere.png

# The Windows icon holds the same sizes, the largest first.
convert goldmere.png \
    -define icon:auto-resize="$(printf '%s\n' "${ICON_SIZES[@]}" | sort -rn | paste -sd,)" goldmere.ico

# The icon theme's sizes, scaled from the large picture, without time stamps, so that these
# files change only when the picture does.
for size in "${ICON_SIZES[@]}"; do
    convert goldmere.png -resize "${size}x${size}" -strip \
        -define png:exclude-chunks=date,time "PNG32:../packaging/icons/goldmere-$size.png"
done
