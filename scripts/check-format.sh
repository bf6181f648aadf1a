#!/usr/bin/env bash
# Fails when a C++ source differs from the project's clang-format style (.clang-format).
# Long statement tables switch formatting off themselves with "// clang-format off/on".
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "formatting: ${#files[@]} files checked"
