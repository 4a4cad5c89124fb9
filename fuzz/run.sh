#!/bin/sh
# Runs every reader's libFuzzer program for SECONDS each, seeded from the generated Data,
# the committed seeds and the regression inputs. New findings land in OUT/crashes/NAME.
#   fuzz/run.sh FUZZ_BUILD DATA_BUILD SECONDS
set -eu
fuzz_build=$1
data_build=$2
seconds=$3
src=$(cd "$(dirname "$0")" && pwd)
out="$fuzz_build/fuzz-run"

exts() {
  case $1 in
    xfile) echo "x" ;;
    wave) echo "wav" ;;
    picture) echo "bmp png jpg jpeg" ;;
    saves) echo "dat sav" ;;
    effect) echo "fx vsh" ;;
    mp3) echo "mp3" ;;
    keyscript) echo "txt" ;;
  esac
}

# Undefined behaviour stops the run like a crash, so libFuzzer keeps the input.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

status=0
for name in xfile wave picture saves effect mp3 keyscript; do
  seeds="$out/seeds/$name"
  corpus="$out/corpus/$name"
  crashes="$out/crashes/$name"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$crashes"
  for e in $(exts $name); do
    find "$data_build/Data" -type f -iname "*.$e" 2>/dev/null | while read -r f; do
      # Long pieces of music are cut: the decoder's paths are all in the first frames.
      head -c 65536 "$f" > "$seeds/$(echo "$f" | tr '/ ' '__')"
    done
  done
  for d in "$src/seeds/$name" "$src/regressions/$name"; do
    [ -d "$d" ] && cp "$d"/* "$seeds"/ 2>/dev/null || true
  done
  echo "== fuzz_$name for ${seconds}s ($(ls "$seeds" | wc -l) seeds)"
  # Readers say on stderr what they refuse; libFuzzer keeps its own reports.
  if ! "$fuzz_build/fuzz/fuzz_$name" -max_total_time="$seconds" -close_fd_mask=2 \
      -rss_limit_mb=2048 -artifact_prefix="$crashes/" "$corpus" "$seeds"; then
    echo "fuzz_$name found a fault: see $crashes"
    status=1
  fi
done
exit $status
