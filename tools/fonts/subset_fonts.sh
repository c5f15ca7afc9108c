#!/usr/bin/env bash
# Makes the UI's supplementary faces in resources/fonts from Debian's packaged fonts, cut
# down to what the game shows, so the browser download stays small:
#   SlopesThai.ttf, SlopesThai-Bold.ttf  the Thai block, from fonts-tlwg-loma-ttf
#   SlopesCJK.ttf                        the Chinese characters the game's texts use, from
#                                        fonts-droid-fallback
# Arabic comes from DejaVu Sans itself. Needs python3-fonttools (pyftsubset). Run it again
# when a text with new Chinese characters is added; list them in CJK_TEXT below.
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=../../scripts/packages.sh
source scripts/packages.sh
ensure_packages "${SLOPES_FONT_PACKAGES[@]}"
out=resources/fonts
CJK_TEXT="王小龙陈静"
subset() { /usr/bin/python3 -m fontTools.subset "$1" --output-file="$2" "${@:3}" --layout-features='' --no-hinting \
    --drop-tables+=GSUB,GPOS,GDEF,FFTM,vhea,vmtx --name-IDs='*' --name-languages='*' ; }
subset /usr/share/fonts/truetype/tlwg/Loma.ttf "$out/SlopesThai.ttf" --unicodes=U+0020,U+0E01-0E5B
subset /usr/share/fonts/truetype/tlwg/Loma-Bold.ttf "$out/SlopesThai-Bold.ttf" --unicodes=U+0020,U+0E01-0E5B
subset /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf "$out/SlopesCJK.ttf" --text="$CJK_TEXT" --unicodes=U+0020
ls -l "$out"/Slopes*.ttf
