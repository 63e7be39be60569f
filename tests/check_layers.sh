#!/usr/bin/env bash
# The layers of src/ point one way, down: each folder may include itself and the folders listed for it, and
# nothing above. Prints every include that points elsewhere and fails when there is one.
# Usage: check_layers.sh SOURCE_ROOT
set -euo pipefail
src=${1:?usage: check_layers.sh SOURCE_ROOT}/src

declare -A allowed=(
  [core]=""
  [codec]="core"
  [raster]="core"
  [io]="core"
  [finder]="core io"
  [platform]="core codec raster"
  [rom]="core io platform"
  [sheet]="core raster platform"
  [inspector]="core codec raster platform"
  [app]="core codec raster io finder platform rom sheet inspector"
)

bad=0
for folder in "$src"/*/; do
  name=$(basename "$folder")
  if [ -z "${allowed[$name]+set}" ]; then
    echo "src/$name: a folder the layer table does not know"
    bad=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$text")
    [ "$target" = "$name" ] && continue
    case " ${allowed[$name]} " in *" $target "*) continue ;; esac
    echo "${file#"$src"/}:$line: $name may not include $target: $text"
    bad=1
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^#include "[^/"]+/' "$folder" || true)
done
# The engine's folders are built without Qt Widgets; a widget header there is a layer fault too.
if grep -rn --include='*.h' --include='*.cpp' -E '^#include <Qt?Widgets|^#include <Q(Widget|Application|MainWindow|Menu|Dialog)' \
  "$src"/core "$src"/codec "$src"/raster "$src"/io "$src"/finder; then
  bad=1
fi
[ $bad -eq 0 ] && echo "every include points down"
exit $bad
