#!/usr/bin/env bash
# Times the real app from launch to idle on generated projects and on no file, and prints each
# figure next to its target. The files are generated once per build folder.
#
#   scripts/bench-open.sh [BUILD_DIR] [RUNS]      (make bench-open PRESET=... RUNS=...)
#
# The timing tool lives beside the repository in ../shared/tools (OPEN_TO_IDLE overrides it);
# it needs Xvfb, cc and libx11-dev. The machine may be busy: compare figures within one run.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${1:-$ROOT/build/default}
RUNS=${2:-5}
TOOL=${OPEN_TO_IDLE:-$ROOT/../shared/tools/open-to-idle.sh}
APP=$BUILD/src/app/wendra
GENERATOR=$BUILD/bench/generate-project-file
for needed in "$TOOL" "$APP" "$GENERATOR"; do
  [ -e "$needed" ] || { echo "bench-open: $needed is missing" >&2; exit 1; }
done

FILES=$BUILD/bench-open
mkdir -p "$FILES"
# case label, task count (0: no file), ready target in ms, peak memory target in MiB (- for none)
CASES=(
  "start, no file|0|120|-"
  "open 1 000 tasks|1000|-|-"
  "open 5 000 tasks|5000|175|50"
  "open 10 000 tasks|10000|250|60"
)

verdict() { # figure target -> "ok", "OVER" or ""
  [ "$2" = - ] && return
  awk -v f="$1" -v t="$2" 'BEGIN { print (f != "" && f + 0 <= t + 0) ? "ok" : "OVER" }'
}

rows=()
for entry in "${CASES[@]}"; do
  IFS='|' read -r label tasks readyTarget memoryTarget <<<"$entry"
  file=
  if [ "$tasks" != 0 ]; then
    file=$FILES/generated-$tasks.wdproj
    [ "$file" -nt "$GENERATOR" ] || "$GENERATOR" "$tasks" "$file"
  fi
  echo "== $label" >&2
  out=$(bash "$TOOL" "$APP" ${file:+"$file"} "$RUNS" | tee /dev/stderr)
  ready=$(awk '$1=="median" && $2=="ready_ms" {print $3}' <<<"$out")
  memory=$(awk '$1=="median" && $2=="hwm_mib" {print $3}' <<<"$out")
  rows+=("$(printf '%-20s %9s %8s %-5s %9s %8s %-5s' "$label" "$ready" "$readyTarget" \
    "$(verdict "$ready" "$readyTarget")" "$memory" "$memoryTarget" \
    "$(verdict "$memory" "$memoryTarget")")")
done

echo
printf '%-20s %9s %8s %-5s %9s %8s %-5s\n' "open to idle" "ready ms" "target" "" "peak MiB" \
  "target" ""
printf '%s\n' "${rows[@]}"
