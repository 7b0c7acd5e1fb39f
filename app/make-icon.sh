#!/usr/bin/env bash
# Draws k318.ico, the program's 32 x 32 icon: a drawing sheet with a green
# badge of two arrows for the exchange with the CAD host. Run it after
# changing the picture and commit the result; the build uses the .ico as it is.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/convert -size 32x32 xc:none \
  -fill '#FFFFFF' -stroke '#5A6B5A' -strokewidth 1 \
  -draw 'polygon 4.5,2.5 19.5,2.5 25.5,8.5 25.5,29.5 4.5,29.5' \
  -fill '#D8E6D8' -draw 'polygon 19.5,2.5 19.5,8.5 25.5,8.5' \
  -stroke '#7E8F7E' -draw 'line 8,8 16,8' -draw 'line 8,12 21,12' -draw 'line 8,16 18,16' \
  -stroke '#2F7A3A' -draw 'line 8,21 14,21' -draw 'line 8,21 8,25' \
  -fill '#2F8F46' -stroke '#1E5E2D' -draw 'circle 23.5,23.5 23.5,15.5' \
  -fill '#FFFFFF' -stroke none \
  -draw 'polygon 18,21 25,21 25,18.5 29,22 25,25.5 25,23 18,23' \
  -draw 'polygon 29,26 22,26 22,23.5 18,27 22,30.5 22,28 29,28' \
  -define icon:auto-resize=32 k318.ico
