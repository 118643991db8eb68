#!/usr/bin/env bash
# ./tumble fuzz [TARGET] [--seconds N] [--jobs J]: builds the libFuzzer targets with clang
# (installed when missing) in build/fuzz and runs each for N seconds (default 60), J
# processes per target (default 1). Corpora grow in build/fuzz/corpus/TARGET, findings go to
# build/fuzz/findings/TARGET; a crash, a timeout or a sanitizer report fails the run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build/fuzz"
# Every target tests/fuzz/CMakeLists.txt builds, so a new one is never left out here.
read -r -a ALL <<<"$(sed -n 's/^set(FUZZ_TARGETS \(.*\))$/\1/p' "$ROOT/tests/fuzz/CMakeLists.txt")"
[ ${#ALL[@]} -gt 0 ] || { echo "error: no FUZZ_TARGETS in tests/fuzz/CMakeLists.txt" >&2; exit 2; }
seconds=60 jobs=1 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "error: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${ALL[@]}")
for t in "${targets[@]}"; do
  [[ " ${ALL[*]} " == *" $t "* ]] || { echo "error: no fuzz target \"$t\" (${ALL[*]})" >&2; exit 2; }
done

if ! command -v clang++ >/dev/null; then
  echo "==> installing clang" >&2
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y -qq --no-install-recommends clang >/dev/null
  else sudo apt-get install -y -qq --no-install-recommends clang >/dev/null; fi
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j "${TUMBLE_JOBS:-4}" --target "${targets[@]/#/fuzz_}"

failed=0
for t in "${targets[@]}"; do
  corpus="$BUILD/corpus/$t" findings="$BUILD/findings/$t"
  mkdir -p "$corpus" "$findings"
  # libFuzzer reads seed folders: the listed files and folders copied into one, by content.
  seeds="$BUILD/seeds/$t"
  rm -rf "$seeds" && mkdir -p "$seeds"
  while IFS= read -r s; do
    [ -n "$s" ] || continue
    find "$s" -type f -print0 | while IFS= read -r -d '' f; do cp "$f" "$seeds/$(sha1sum "$f" | cut -c1-16)"; done
  done <"$BUILD/seeds/$t.txt"
  log="$BUILD/logs/$t"
  mkdir -p "$log"
  echo "==> fuzzing $t for ${seconds} s (${jobs} process(es))" >&2
  # Seeds are read, never written: new inputs go to the corpus folder only.
  (cd "$log" && "$BUILD/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
     -jobs="$jobs" -workers="$jobs" "$corpus" "$seeds" >"$log/run.txt" 2>&1) || failed=1
  cat "$log"/fuzz-*.log 2>/dev/null >>"$log/run.txt" || true
  execs=$(grep -ho 'stat::number_of_executed_units: *[0-9]*' "$log/run.txt" | awk '{s+=$2} END {print s+0}')
  faults=$(find "$findings" -type f | wc -l)
  reports=$(grep -c 'ERROR: AddressSanitizer\|runtime error:\|ERROR: libFuzzer' "$log/run.txt" || true)
  echo "$t: ${execs} executions, ${faults} finding file(s), ${reports} sanitizer/fuzzer report(s); log $log/run.txt"
  [ "$faults" -eq 0 ] && [ "$reports" -eq 0 ] || failed=1
done
exit "$failed"
