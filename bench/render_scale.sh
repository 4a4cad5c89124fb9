#!/bin/sh
# Frame cost of each render scale against scale 1, in one run: the game plays the title and
# then a stage-1 fight (entered from the title with --stage 1, the attack key held on and off)
# at render scales 1, 2 and 3 for 300 frames each under Xvfb with Mesa's software renderer,
# and frames 150..299 of each run are averaged from --stats. Prints the mean frame time
# (logic + render + present, microseconds) and its ratio to scale 1 for each scene.
#   bench/render_scale.sh BUILD_DIR
set -eu
build=${1:-build}
game="$build/quillmoor"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '30 attack\n40-299 up\n60-80 attack\n120-140 attack\n200-230 attack\n' > "$out/fight.txt"

run() { # name, scale, extra arguments
    name=$1
    scale=$2
    shift 2
    XDG_DATA_HOME="$out/home" XDG_CONFIG_HOME="$out/config" LIBGL_ALWAYS_SOFTWARE=1 \
        xvfb-run -a -s "-screen 0 1024x768x24" \
        "$game" --frames 300 --seed 7 --unpaced --render-scale "$scale" \
        --stats "$out/$name$scale.csv" "$@" >/dev/null 2>&1
    awk -F, -v n="$name" -v s="$scale" 'NR > 1 && $1 >= 150 { t += $2 + $3 + $4; c++ }
        END { printf "%s %s %.0f\n", n, s, t / c }' "$out/$name$scale.csv"
}

{
    for s in 1 2 3; do run title "$s"; done
    for s in 1 2 3; do run stage1 "$s" --stage 1 --input "$out/fight.txt"; done
} > "$out/means.txt"

awk '$2 == 1 { base[$1] = $3 }
     { printf "%-7s scale %s  frame %7d us (x%.2f of scale 1)\n", $1, $2, $3, $3 / base[$1] }' \
    "$out/means.txt"
