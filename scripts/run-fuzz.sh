#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time and fails when any of them finds
# a crash, a leak, a sanitizer report, a time-out or a broken property.
#   run-fuzz.sh [SECONDS] [TARGET...]     default 60 seconds each, every target
#   FUZZ_TIMEOUT=N                        seconds one input may take (default 30)
# Each target starts from its seeds in fuzz/corpus/<name> and grows its own corpus under
# build/fuzz/corpus/<name>; what it finds is saved under build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=build/fuzz/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(projectfile base64 utf8 printlayout logo mspdi)
fi

# The print layout reads project files, so it shares their dictionary.
dictionary_of() {
    case "$1" in
        printlayout) echo fuzz/projectfile.dict ;;
        *) echo "fuzz/$1.dict" ;;
    esac
}

mkdir -p build/fuzz/findings
failed=()
for name in "${targets[@]}"; do
    program="$build/fuzz_$name"
    if [ ! -x "$program" ]; then
        echo "run-fuzz: $program is not built (cmake --build --preset fuzz)" >&2
        exit 2
    fi
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    log="build/fuzz/findings/$name.log"
    echo "== fuzz_$name: $seconds s"
    # 30 s and 2 GB per input: anything slower or larger is a finding. The time is generous
    # because the instrumented build runs several times slower than a release build, and
    # libFuzzer counts wall time, which a busy machine stretches further; plans that span
    # millennia take seconds there.
    if "$program" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-30}" -rss_limit_mb=2048 \
        -dict="$(dictionary_of "$name")" -artifact_prefix="build/fuzz/findings/$name-" \
        -print_final_stats=1 "$corpus" "fuzz/corpus/$name" > "$log" 2>&1; then
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
    else
        tail -n 40 "$log"
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "run-fuzz: findings in ${failed[*]} (see build/fuzz/findings/)" >&2
    exit 1
fi
