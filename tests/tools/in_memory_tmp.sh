#!/usr/bin/env bash
# The tests' in-memory temporary folder (scripts/in-memory) hides nothing the
# tests need: a checkout or a build folder under /tmp stays in sight, and
# the temporary folder the command is given can be written.
#   in_memory_tmp.sh <path of scripts/in-memory>
set -uo pipefail
script="$(realpath "$1")"
clone="$(mktemp -d /tmp/kestrova-clone-XXXXXX)"
trap 'rm -rf "$clone"' EXIT
mkdir -p "$clone/scripts" "$clone/build"
cp "$script" "$clone/scripts/in-memory"
touch "$clone/build/CTestTestfile.cmake"

probe='test -f "$build/CTestTestfile.cmake" || { echo "$build is hidden"; exit 1; }
  : >"${TMPDIR:-/tmp}/probe" || { echo "${TMPDIR:-/tmp} cannot be written"; exit 1; }'
export build="$clone/build"
failed=0
# The build folder is found from the working folder (ctest run in it) or
# from the command's arguments (ctest --test-dir).
for run in "$build|" "/|$build"; do
  dir="${run%%|*}" named="${run#*|}"
  if ! out="$(cd "$dir" && bash "$clone/scripts/in-memory" bash -c "$probe" probe $named 2>&1)"; then
    echo "from $dir, naming '$named': $out"
    failed=1
  fi
done
exit "$failed"
