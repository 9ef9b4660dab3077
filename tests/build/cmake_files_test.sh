#!/usr/bin/env bash
# The project's CMake files read as CMake, not as C++ run through the C++ formatter, which
# glues a comment's text to its "#" and spaces out "/" ("${CMAKE_SOURCE_DIR} / src" then
# adds "/" as an include folder to every compilation that links the library).
set -euo pipefail
root=$1
cd "$root"
fail=0
while IFS= read -r file; do
  if grep -nE '^[[:space:]]*#[^[:space:]#!\[]|\}[[:space:]]+/[[:space:]]' "$file"; then
    echo "$file: reads as C++ formatted; write it as CMake (never run clang-format on it)" >&2
    fail=1
  fi
done < <(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' 2>/dev/null ||
  find . -name CMakeLists.txt -o -name '*.cmake' -not -path './build*')
exit $fail
