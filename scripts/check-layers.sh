#!/usr/bin/env bash
# Checks the layering of src/: a file may include headers of its own folder and of the folders
# below it, never of a folder above it; and only src/platform/ includes the headers of the system
# libraries: SDL, Xlib, OpenGL (GL, epoxy), glm, FreeType, fontconfig, FFmpeg (libav*, libsw*),
# iconv, libvorbisfile (vorbis, ogg), libpng, libjpeg (jpeglib.h, jerror.h, ...), zlib (zlib.h,
# zconf.h) and boost, written with <> or "". The one exception is boost's regex where the script
# tokenizer uses it (src/scenario/ScriptPatterns.cpp).
#
# The folder order, lowest first, is written once: the list between the "layer order" markers in
# docs/ARCHITECTURE.md. A folder of src/ missing from it fails the check, so a new folder gets its
# place written down. Files directly in src/ (the program's entry) stand above every folder.
# Only src/ is checked: tests/, bench/, fuzz/ and tools/ may include any engine header and call
# the libraries themselves (encoders, read-back of the drawing).
#
# Prints one line per fault ("file:line: what") and exits 1 when there is any, 0 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

doc=docs/ARCHITECTURE.md
mapfile -t order < <(awk '
  /<!-- layer order begin -->/ { inside = 1; next }
  /<!-- layer order end -->/ { inside = 0 }
  inside && $1 ~ /^[a-z_]+\/$/ { sub(/\/$/, "", $1); print $1 }
' "$doc")
if [ "${#order[@]}" -eq 0 ]; then
  echo "$doc: no folder list between <!-- layer order begin --> and <!-- layer order end -->" >&2
  exit 2
fi

declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
top=${#order[@]}

# The system libraries' headers, as paths inside <> (or ""): what only src/platform/ includes.
library_headers='SDL[^>"]*|X11/[^>"]*|GL/[^>"]*|epoxy/[^>"]*|glm/[^>"]*|ft2build\.h|freetype/[^>"]*'
library_headers+='|fontconfig/[^>"]*|libav[^>"]*|libsw[^>"]*|iconv\.h|vorbis/[^>"]*|ogg/[^>"]*'
library_headers+='|png\.h|pngconf\.h|pnglibconf\.h|libpng[^>"]*|jpeglib\.h|jerror\.h|jconfig\.h|jmorecfg\.h'
library_headers+='|jpegint\.h|turbojpeg\.h|zlib\.h|zconf\.h|boost/[^>"]*'

faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

for dir in src/*/; do
  folder=$(basename "$dir")
  [ -n "${rank[$folder]+x}" ] || fault "$dir: not in the layer order of $doc"
done

while IFS= read -r file; do
  rel=${file#src/}
  if [[ $rel == */* ]]; then
    own=${rel%%/*}
    mine=${rank[$own]:-}
    [ -n "$mine" ] || continue  # reported above
  else
    own="src/"
    mine=$top
  fi
  # Engine headers: #include "folder/...".
  while IFS=: read -r line target; do
    folder=${target%%/*}
    [ "$folder" != "$target" ] || continue  # a header beside the file
    theirs=${rank[$folder]:-}
    if [ -z "$theirs" ]; then
      [ -d "src/$folder" ] && fault "$file:$line: includes $target, whose folder has no place in the order"
      continue
    fi
    if [ "$theirs" -gt "$mine" ]; then
      fault "$file:$line: $own includes $target, from the higher folder $folder"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
  # Library headers that only the platform layer may see.
  if [ "$own" != "platform" ]; then
    while IFS= read -r hit; do
      header=${hit#*:}
      if [ "$file" = src/scenario/ScriptPatterns.cpp ] && [[ $header == "<boost/regex"* ]]; then continue; fi
      fault "$file:${hit%%:*}: includes $header, which only src/platform/ may include"
    done < <(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*([<\"]($library_headers)[>\"]|FT_[A-Z_]+_H)" "$file" |
               sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*/\1:/')
  fi
done < <(find src -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' -o -name '*.inl' \) | sort)

if [ "$faults" -gt 0 ]; then
  echo "check-layers: $faults fault(s); the order is in $doc" >&2
  exit 1
fi
echo "check-layers: src/ keeps its layers (${order[*]})"
