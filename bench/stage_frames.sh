#!/bin/sh
# Frame cost of each stage against the title screen, in one run: the game plays the title
# and then each stage (entered from the title with --stage N, no keys after the start) for
# 300 frames under Xvfb with Mesa's software renderer, and the frames 150..299 of each are
# averaged from --stats. Prints the mean frame time (logic + render + present, microseconds),
# the device draw calls and GL draws per frame, and each stage's ratios to the title.
#   bench/stage_frames.sh BUILD_DIR
set -eu
build=${1:-build}
game="$build/quillmoor"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '30 attack\n' > "$out/start.txt"

run() { # name, extra arguments
    name=$1
    shift
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" \
        "$game" --frames 300 --seed 7 --unpaced --stats "$out/$name.csv" "$@" >/dev/null 2>&1
    awk -F, -v n="$name" 'NR > 1 && $1 >= 150 {
            t += $2 + $3 + $4; d += $5; g += $6; c++ }
        END { printf "%s %.0f %.1f %.1f\n", n, t / c, d / c, g / c }' "$out/$name.csv"
}

{
    run title
    for s in 1 2 3; do run "stage$s" --stage "$s" --input "$out/start.txt"; done
} > "$out/means.txt"

awk 'NR == 1 { t0 = $2; d0 = $3; g0 = $4 }
     { printf "%-7s frame %6d us (x%.2f)  draw calls %6.1f (x%.2f)  GL draws %6.1f (x%.2f)\n",
              $1, $2, $2 / t0, $3, $3 / d0, $4, $4 / g0 }' "$out/means.txt"
