#!/usr/bin/env bash
# Each widget-free room may include headers of the rooms below it only. A room
# is the files directly in its folder; the table lists what each may include.
# Prints every include that runs the wrong way and exits 1 if there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

terminal_base="platform store store/series terminal/assets"
declare -A allowed=(
  [platform]="platform"
  [store]="platform store"
  [store/series]="platform store store/series"
  [xls]="platform xls"
  [editor]="platform store xls editor"
  [net]="platform store store/series net"
  [libs/vornet32]="libs/vornet32"
  [terminal/assets]="$terminal_base"
  [terminal/dde]="$terminal_base terminal/dde"
  [terminal/broadcast]="$terminal_base terminal/broadcast"
  [terminal/indicators]="$terminal_base terminal/indicators"
  [terminal/formulas]="$terminal_base terminal/dde terminal/formulas"
  [terminal/simulator]="$terminal_base terminal/dde terminal/broadcast terminal/simulator"
  [terminal/portfolio]="$terminal_base terminal/portfolio"
  [terminal/host]="$terminal_base terminal/dde terminal/broadcast terminal/indicators terminal/formulas terminal/simulator terminal/portfolio terminal/host"
)

status=0
for room in "${!allowed[@]}"; do
  for file in "$room"/*.h "$room"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r header; do
      folder=$(dirname "$header")
      case " ${allowed[$room]} " in
        *" $folder "*) ;;
        *) echo "$file includes $header, above its room $room"; status=1 ;;
      esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done
# Every folder of the terminal is a room of the table.
for folder in terminal/*/; do
  [ -n "${allowed[${folder%/}]+set}" ] || { echo "$folder is in no room of the table"; status=1; }
done
exit $status
