#!/usr/bin/env bash
# Fails when a C++ file in the tree differs from what the repository's .clang-format makes of it.
# `make format` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:---check}
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    'fuzz/*.cpp' 'fuzz/*.h')
if [ "$mode" = --fix ]; then
    echo "$files" | xargs clang-format -i
else
    echo "$files" | xargs clang-format --dry-run -Werror
fi
