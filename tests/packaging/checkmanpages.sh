#!/usr/bin/env bash
# The manual pages format without a warning, and wendra-cli(1) describes every command and
# option that wendra-cli --help lists.
#   checkmanpages.sh MAN_DIR WENDRA_CLI
set -uo pipefail
man_dir=$1
cli=$2
failures=0

for page in "$man_dir"/*.1; do
    warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$page" 2>&1)
    if [[ -n $warnings ]]; then
        echo "FAIL: $page: $warnings"
        failures=$((failures + 1))
    fi
done

page=$man_dir/wendra-cli.1
help=$("$cli" --help)
for command in $(sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help"); do
    if ! grep -Eq "^\.BI? \"?$command( |\"|$)" "$page"; then
        echo "FAIL: command $command of wendra-cli --help has no entry in $page"
        failures=$((failures + 1))
    fi
done
text=$(sed 's/\\-/-/g' "$page")
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    if ! grep -q -- "$option\b" <<<"$text"; then
        echo "FAIL: option $option of wendra-cli --help is not in $page"
        failures=$((failures + 1))
    fi
done

exit $((failures > 0))
