#!/bin/sh
# Makes the README's and the metadata's screenshots with the game's own --shot: each line of
# shots.txt names a picture, the frame to save, the seed and the recorded key script that
# play up to it, and any further flags. Pictures sharing a seed, a script and flags come from
# one run. Each run starts from an empty save folder without sound (as the scripts were
# recorded), under Xvfb with Mesa's software renderer when there is no display.
#   docs/shots/make.sh BUILD_DIR [SCALE]     (writes docs/NAME.png)
set -eu
build=${1:-build}
scale=${2:-1}
root=$(cd "$(dirname "$0")/../.." && pwd)
game="$build/quillmoor"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${DISPLAY:-}" ]; then xvfb=""; else xvfb='xvfb-run -a -s "-screen 0 1024x768x24"'; fi

# One line per run: "SEED KEYS FLAGS... | --shot F:docs/NAME.png ..., last frame".
grep -v '^#' "$root/docs/shots/shots.txt" | awk 'NF >= 4 {
        run = $3 " " $4; for (i = 5; i <= NF; ++i) run = run " " $i
        if (!(run in last)) order[++n] = run
        shots[run] = shots[run] " --shot " $2 ":" $1
        if ($2 > last[run]) last[run] = $2
    }
    END { for (k = 1; k <= n; ++k) print order[k] "|" shots[order[k]] "|" last[order[k]] }' \
    > "$work/runs.txt"

i=0
while IFS='|' read -r run shots last; do
    i=$((i + 1))
    set -- $run
    seed=$1
    keys=$2
    shift 2
    input=""
    [ "$keys" = "-" ] || input="--input $root/$keys"
    # Names become paths in docs/ here, so each run writes straight into the folder.
    shots=$(echo "$shots" | sed "s| --shot \([0-9]*\):\([a-z0-9]*\)| --shot \1:$root/docs/\2.png|g")
    mkdir -p "$work/home$i" "$work/config$i"
    echo "shots:$shots"
    eval XDG_DATA_HOME="$work/home$i" XDG_CONFIG_HOME="$work/config$i" ALSOFT_DRIVERS=none \
        LIBGL_ALWAYS_SOFTWARE=1 $xvfb "$game" --unpaced --seed "$seed" --render-scale "$scale" \
        --frames $((last + 1)) $input "$@" $shots > "$work/log$i.txt" 2>&1 ||
        { cat "$work/log$i.txt"; exit 1; }
done < "$work/runs.txt"
