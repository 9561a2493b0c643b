#!/usr/bin/env bash
# Key storm: random scripts of every glowtype-sim token, run against the
# whole program for an hour of virtual time per seed. It fails on
#   - a crash (a signal, a sanitizer report, the program's "failed" line),
#   - a hang (a scripted key left unread for a virtual minute: status 125;
#     or a run that takes more than STORM_WALL_SECONDS of real time),
#   - a file written outside the program's folder (the folder lives alone
#     in a scratch parent, which must hold nothing else afterwards).
# When the program quits (Esc, item 4, a stop token) it is started again
# in the same folder with the next script, until the hour is used up.
#
#   tools/key_storm.sh [--sim PATH] [--seeds "1 2 3"] [--minutes N] [--jobs N]
#
# Defaults: build/glowtype-sim, seeds 1 2 3, 60 minutes, 1 job. The same
# seed gives the same scripts. A failing seed leaves its folder, scripts
# and logs behind and says where.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
sim="$root/build/glowtype-sim"
seeds="1 2 3"
minutes=60
jobs=1
wall_seconds="${STORM_WALL_SECONDS:-120}"

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
  exit "${1:-2}"
}

while [ $# -gt 0 ]; do
  case "$1" in
    --sim) sim="$2"; shift 2 ;;
    --sim=*) sim="${1#*=}"; shift ;;
    --seeds) seeds="$2"; shift 2 ;;
    --seeds=*) seeds="${1#*=}"; shift ;;
    --minutes) minutes="$2"; shift 2 ;;
    --minutes=*) minutes="${1#*=}"; shift ;;
    --jobs) jobs="$2"; shift 2 ;;
    --jobs=*) jobs="${1#*=}"; shift ;;
    --help|-h) usage 0 ;;
    *) echo "key_storm: unknown option $1" >&2; usage 2 ;;
  esac
done
[ -x "$sim" ] || { echo "key_storm: no glowtype-sim at $sim (build it first)" >&2; exit 1; }
sim="$(cd "$(dirname "$sim")" && pwd)/$(basename "$sim")"

# The tokens, each drawn with its weight. Esc and the quitting keys are
# rarer than the rest, so that a script gets past the main menu.
keys=(Enter Tab Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del
      F1 F2 F3 F4 F5 F6 F7 F8 F9 F10
      Shift+F1 Shift+F2 Shift+F3 Shift+F4 Shift+F5 Shift+F6 Shift+F7 Shift+F8 Shift+F9 Shift+F10)
letters=(A B C D E F G H I J K L M N O P Q R S T U V W X Y Z)
singles=(Y N y n 1 2 3 9 0 a z - _ '!' '@' '&' . ',' '?' '*' '/')

# One script of n tokens from the current state of RANDOM.
make_script() {
  local n=$1 i r
  for ((i = 0; i < n; i++)); do
    r=$((RANDOM % 1000))
    if ((r < 560)); then echo "${keys[RANDOM % ${#keys[@]}]}"
    elif ((r < 600)); then echo "Alt+${letters[RANDOM % 26]}"
    elif ((r < 630)); then echo "Ctrl+${letters[RANDOM % 26]}"
    elif ((r < 740)); then echo "${singles[RANDOM % ${#singles[@]}]}"
    elif ((r < 790)); then
      local text="" k
      for ((k = RANDOM % 12; k > 0; k--)); do text+="${letters[RANDOM % 26]}"; done
      echo "\"$text\""
    elif ((r < 810)); then echo "char:$((RANDOM % 255 + 1))"
    elif ((r < 935)); then echo "wait:$((RANDOM % 3000))"
    elif ((r < 945)); then echo "wait:$((RANDOM % 120000))"
    elif ((r < 955)); then echo "Esc"
    elif ((r < 965)); then
      case $((RANDOM % 3)) in
        0) echo "shot:storm.png" ;;
        1) echo "raw:storm.raw" ;;
        *) echo "text:storm.txt" ;;
      esac
    elif ((r < 980)); then echo "copy:HELLO.MES=STORM$((RANDOM % 3)).MES"
    elif ((r < 995)); then echo "remove:STORM$((RANDOM % 3)).MES"
    else echo "stop"
    fi
  done
}

# The folder's files at the start: the default format, two messages and a
# saved show, so that every screen has something to work on.
fill_folder() {
  cp "$root/fuzz/seeds/config/config.dat" "$1/config.dat"
  cp "$root/fuzz/seeds/message_readers/two.mes" "$1/HELLO.MES"
  cp "$root/fuzz/seeds/message_readers/two.mes" "$1/SALE-1.MES"
  cp "$root/fuzz/seeds/quickshow/fileconf.dat" "$1/fileconf.dat"
}

# One seed's storm; its verdict is its exit status and its last line.
storm_seed() {
  local seed=$1
  local work parent folder
  work="$(mktemp -d "${TMPDIR:-/tmp}/glowtype-storm-$seed-XXXXXX")"
  parent="$work/parent"
  folder="$parent/folder"
  mkdir -p "$folder"
  fill_folder "$folder"
  RANDOM=$seed
  local used=0 run=0 status seconds left
  while ((used < minutes * 60)); do
    run=$((run + 1))
    left=$((minutes * 60 - used))
    # A script that runs out leaves the program idle: it ends in a stop.
    { make_script 600; echo stop; } > "$work/script-$run.txt"
    status=0
    (cd "$folder" && exec timeout --preserve-status -s KILL "$wall_seconds" "$sim" --dir . \
        --seed "$((seed * 1000 + run))" --script "$work/script-$run.txt" --hang-seconds 60 \
        --max-seconds "$left" --report) > "$work/out-$run.txt" 2> "$work/err-$run.txt" || status=$?
    local report
    report="$(grep -E '^glowtype-sim: status [0-9]+ after [0-9.]+ virtual seconds$' "$work/err-$run.txt" | tail -1 || true)"
    if [ "$status" = 137 ] && [ -z "$report" ]; then
      echo "seed $seed: FAIL run $run took more than $wall_seconds real seconds (a hang); see $work"
      return 1
    fi
    if [ -z "$report" ] || grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|the program failed' "$work/err-$run.txt" ||
       { [ "$status" != 0 ] && [ "$status" != 124 ]; }; then
      echo "seed $seed: FAIL run $run ended with status $status; see $work/err-$run.txt"
      tail -5 "$work/err-$run.txt" | sed 's/^/  /'
      return 1
    fi
    local others
    others="$(ls -A "$parent" | grep -vx folder || true)"
    if [ -n "$others" ]; then
      echo "seed $seed: FAIL run $run wrote outside its folder: $others; see $work"
      return 1
    fi
    seconds="$(echo "$report" | sed -E 's/.* after ([0-9]+)\..*/\1/')"
    [ -n "${STORM_VERBOSE:-}" ] && echo "seed $seed run $run: ${report#glowtype-sim: }"
    used=$((used + (seconds > 0 ? seconds : 1)))
    [ "$status" = 124 ] && break
  done
  echo "seed $seed: ok, $run runs, $used virtual seconds"
  rm -rf "$work"
}

failed=0
if ((jobs > 1)); then
  pids=()
  for seed in $seeds; do
    storm_seed "$seed" &
    pids+=($!)
    while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
else
  for seed in $seeds; do storm_seed "$seed" || failed=1; done
fi
if ((failed)); then
  echo "key storm: FAILED"
  exit 1
fi
echo "key storm: every seed ran clean"
