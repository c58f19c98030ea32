#!/usr/bin/env bash
# The manual pages (English and Dutch) format without a warning, and both wendra-cli(1) pages
# describe every command and option that wendra-cli --help lists.
#   checkmanpages.sh MAN_DIR WENDRA_CLI
set -uo pipefail
man_dir=$1
cli=$2
failures=0

for page in "$man_dir"/*.1 "$man_dir"/nl/*.1; do
    warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$page" 2>&1)
    if [[ -n $warnings ]]; then
        echo "FAIL: $page: $warnings"
        failures=$((failures + 1))
    fi
done
for page in wendra.1 wendra-cli.1; do
    if [[ ! -f $man_dir/nl/$page ]]; then
        echo "FAIL: no Dutch $page"
        failures=$((failures + 1))
    fi
done

help=$("$cli" --help)
for page in "$man_dir"/wendra-cli.1 "$man_dir"/nl/wendra-cli.1; do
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
done

exit $((failures > 0))
