#!/usr/bin/env bash
# Times the real app from launch to idle on no file and on generated projects, each against a
# bare Qt window built with the same flags, and prints every case as a ratio to that window.
# The cases take turns within each round, so a machine that gets busier or quieter during the
# run moves all of them alike; the files are generated once per build folder.
#
#   scripts/bench-open.sh [BUILD_DIR] [RUNS]      (make bench-open PRESET=... RUNS=...)
#
# BEFORE=path/to/an/earlier/wendra times that program on every case as well, in the same
# rounds, so that a change is judged against what it replaces on the same machine and load.
#
# The timing tool lives beside the repository in ../shared/tools (OPEN_TO_IDLE overrides it);
# it needs Xvfb, cc and libx11-dev.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${1:-$ROOT/build/default}
RUNS=${2:-5}
TOOL=${OPEN_TO_IDLE:-$ROOT/../shared/tools/open-to-idle.sh}
APP=$BUILD/src/app/wendra
BARE=$BUILD/bench/bare-window
GENERATOR=$BUILD/bench/generate-project-file
for needed in "$TOOL" "$APP" "$BARE" "$GENERATOR"; do
  [ -e "$needed" ] || { echo "bench-open: $needed is missing" >&2; exit 1; }
done

FILES=$BUILD/bench-open
mkdir -p "$FILES"
# case label | program | task count (0: no file) | ready target as a ratio to the bare window |
# peak memory target in MiB above the bare window's (- for none)
CASES=(
  "bare window|$BARE|0|-|-"
  "start, no file|$APP|0|1.15|-"
  "open 1 000 tasks|$APP|1000|-|-"
  "open 5 000 tasks|$APP|5000|1.35|10"
  "open 10 000 tasks|$APP|10000|1.6|-"
)
if [ -n "${BEFORE:-}" ]; then
  [ -x "$BEFORE" ] || { echo "bench-open: $BEFORE is not a program" >&2; exit 1; }
  for tasks in 0 1000 5000 10000; do
    label="before, $([ "$tasks" = 0 ] && echo "no file" || echo "$tasks tasks")"
    CASES+=("$label|$BEFORE|$tasks|-|-")
  done
fi

RESULTS=$(mktemp -d)
trap 'rm -rf "$RESULTS"' EXIT
for round in $(seq "$RUNS"); do
  for index in "${!CASES[@]}"; do
    IFS='|' read -r label program tasks _ _ <<<"${CASES[$index]}"
    file=
    if [ "$tasks" != 0 ]; then
      file=$FILES/generated-$tasks.wdproj
      [ "$file" -nt "$GENERATOR" ] || "$GENERATOR" "$tasks" "$file"
    fi
    # One counted run (the tool's warm-up run before it is not counted).
    out=$(bash "$TOOL" "$program" ${file:+"$file"} 1)
    ready=$(awk '$1=="median" && $2=="ready_ms" {print $3}' <<<"$out")
    memory=$(awk '$1=="median" && $2=="hwm_mib" {print $3}' <<<"$out")
    echo "round $round, $label: ready_ms $ready hwm_mib $memory" >&2
    echo "$ready $memory" >>"$RESULTS/$index"
  done
done

median() { # column file
  sort -n -k"$1" "$2" | awk -v c="$1" '{v[NR]=$c} END {print v[int((NR+1)/2)]}'
}
verdict() { # figure target -> "ok", "OVER" or ""
  [ "$2" = - ] && return
  awk -v f="$1" -v t="$2" 'BEGIN { print (f + 0 <= t + 0) ? "ok" : "OVER" }'
}
bareReady=$(median 1 "$RESULTS/0")
bareMemory=$(median 2 "$RESULTS/0")

echo
printf '%-20s %9s %7s %7s %-5s %9s %9s %-5s\n' "open to idle" "ready ms" "ratio" "target" "" \
  "peak MiB" "target" ""
for index in "${!CASES[@]}"; do
  IFS='|' read -r label _ _ ratioTarget memoryAbove <<<"${CASES[$index]}"
  ready=$(median 1 "$RESULTS/$index")
  memory=$(median 2 "$RESULTS/$index")
  ratio=$(awk -v r="$ready" -v b="$bareReady" 'BEGIN { printf "%.2f", r / b }')
  memoryTarget=-
  [ "$memoryAbove" = - ] || memoryTarget=$(awk -v b="$bareMemory" -v a="$memoryAbove" \
    'BEGIN { printf "%.1f", b + a }')
  printf '%-20s %9s %7s %7s %-5s %9s %9s %-5s\n' "$label" "$ready" "$ratio" "$ratioTarget" \
    "$(verdict "$ratio" "$ratioTarget")" "$memory" "$memoryTarget" \
    "$(verdict "$memory" "$memoryTarget")"
done
