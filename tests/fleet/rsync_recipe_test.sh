#!/usr/bin/env bash
# The rsync recipe of a fleet without Syncthing, as shipped
# (packaging/glowtype-rsync), run between two local folders: rsync speaks
# the same transfer to a local folder as over ssh, so no ssh server is
# needed. A hub folder, and a sign folder with a sign playing in it
# (glowtype-sim --sign, whose virtual clock runs far ahead of the real one,
# so it looks at its folder many times during each rsync call). Each change
# on the hub is followed by one round of the script, as the timer runs it;
# the sign must never say that a message or a show it needs is missing.
#   rsync_recipe_test.sh GLOWTYPE_RSYNC GLOWTYPE_SIM MAKE_BOOT_SHOW
# Exit status 77 (skipped) without rsync.
set -uo pipefail
recipe=$1 sim=$2 make_show=$3
if ! command -v rsync > /dev/null; then
  echo "SKIP: rsync is not installed (package rsync): the fleet's rsync recipe is not tried"
  exit 77
fi
work=$(mktemp -d)
sign_pid=
cleanup() {
  [ -n "$sign_pid" ] && kill "$sign_pid" 2> /dev/null && wait "$sign_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
hub=$work/hub sign=$work/sign made=$work/made
mkdir -p "$hub" "$sign" "$made"

# until_true SECONDS DESCRIPTION COMMAND...: waits for COMMAND to succeed.
until_true() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ $SECONDS -lt $deadline ] || { fail "waited in vain for $what"; return 1; }
    sleep 0.1
  done
}
round() { bash "$recipe" --dir "$hub" --name s1 "$sign" || fail "a round ended with status $?"; }
status_says() { grep -qxE "$1" "$hub/signs/s1/status.txt" 2> /dev/null; }
# Rounds, as the timer makes them, until the sign's status on the hub says $1.
rounds_until() { round; status_says "$1"; }
# What the sign said on stderr since the mark (its complaints of missing
# messages and shows).
mark() { said_from=$(($(stat -c %s "$work/sign.err") + 1)); }
said_since_mark() { tail -c "+$said_from" "$work/sign.err"; }
# make NAME:COLOUR...: messages of those names and a show of them, in $made.
make() { rm -rf "$made" && mkdir "$made" && "$make_show" "$made" 2 "$@"; }

# The hub: a show of RED and BLUE, and files of its own that must stay.
"$make_show" "$hub" 2 RED:4 BLUE:1
echo "the hub's own default format" > "$hub/config.dat"
echo "/config.dat" > "$hub/.stignore"
echo "half a save" > "$hub/.glowtype-a1b2c3.tmp"
mkdir -p "$hub/signs/other"
echo "state: playing" > "$hub/signs/other/status.txt"

# The sign starts on an empty folder: black until the first round.
"$sim" --dir "$sign" --max-seconds inf -- --sign --name s1 > /dev/null 2>> "$work/sign.err" &
sign_pid=$!
until_true 30 "the sign's folder signs/s1" test -f "$sign/signs/s1/status.txt"
echo "the sign's own default format" > "$sign/config.dat"

# First round: the show goes over, the sign plays it and its status comes back.
round
for f in RED.MES BLUE.MES fileconf.dat; do cmp -s "$hub/$f" "$sign/$f" || fail "$f is not on the sign"; done
until_true 30 "the sign playing RED or BLUE, in its status on the hub" rounds_until "message: (RED|BLUE)"
status_says "sign: s1" || fail "the hub's signs/s1/status.txt is not the sign's: $(cat "$hub/signs/s1/status.txt")"
[ "$(cat "$sign/config.dat")" = "the sign's own default format" ] || fail "the sign's config.dat was replaced"
grep -qxF '!/signs/s1' "$sign/.stignore" || fail "the sign's .stignore was replaced: $(cat "$sign/.stignore")"
for f in "$sign"/.glowtype-*.tmp; do [ -e "$f" ] && fail "a temporary file of the hub went to the sign: $f"; done
[ -e "$sign/signs/other" ] && fail "another sign's folder went to the sign"
[ -e "$hub/signs/s1/screen.png" ] || fail "the sign's screen.png did not come back"
mark

# A new show of a message the sign has never seen, among 300 other new
# ones, and the old ones deleted on the hub. rsync puts a call's files in
# place in the order of their names (upper case first), so in one call
# fileconf.dat would come before g001.MES .. g300.MES and late.MES: a show
# with none of its messages for as long as 300 renames take.
make late:3
cp "$hub/RED.MES" "$hub/BLUE.MES" "$work/"
cp "$made/late.MES" "$made/fileconf.dat" "$hub/"
for i in $(seq -w 1 300); do cp "$made/late.MES" "$hub/g$i.MES"; done
rm "$hub/RED.MES" "$hub/BLUE.MES"
round
until_true 30 "the sign playing late" rounds_until "message: late"
for f in RED.MES BLUE.MES; do
  [ -e "$sign/$f" ] && fail "$f, deleted on the hub, is still on the sign"
  cmp -s "$sign/.glowtype-replaced/$f" "$work/$f" ||
    fail "$f is not kept in the sign's .glowtype-replaced"
done
[ "$(cat "$sign/config.dat")" = "the sign's own default format" ] || fail "the deletion took the sign's config.dat"
if [ ! -e "$sign/.stignore" ] || [ ! -d "$sign/signs/s1" ]; then fail "the deletion took the sign's .stignore or signs/s1"; fi

# A schedule naming a new show of a new message: the message, then the
# show, then the schedule (window.SHW comes after schedule.txt by name).
make noon:2
cp "$made/noon.MES" "$hub/" && cp "$made/fileconf.dat" "$hub/window.SHW"
echo "*  00:00  24:00  window.SHW" > "$hub/schedule.txt"
round
until_true 30 "the sign playing window.SHW" rounds_until "show: window.SHW"
said=$(said_since_mark)
[ -z "$said" ] || fail "the sign went without a message or a show during a round: $said"

# The page's orders, a picture and "Screen off now": moved to the sign (not
# left on the hub to be sent again at every round) and obeyed there.
touch -d '-1 hour' "$hub/signs/s1/screen.png"
before=$(stat -c %Y "$hub/signs/s1/screen.png")
: > "$hub/signs/s1/screen.request"
echo off > "$hub/signs/s1/display.txt"
round
for f in screen.request display.txt; do [ -e "$hub/signs/s1/$f" ] && fail "the order $f stayed on the hub"; done
until_true 30 "the sign's answer to screen.request" test ! -e "$sign/signs/s1/screen.request"
until_true 30 "the sign asleep by the order" rounds_until "display: asleep"
[ "$(stat -c %Y "$hub/signs/s1/screen.png")" -gt "$before" ] || fail "no fresh screen.png came back"
for f in screen.request display.txt; do [ -e "$hub/signs/s1/$f" ] && fail "the order $f came back to the hub"; done

# A hub folder without a show sends nothing: a wrong --dir cannot empty a sign.
mkdir "$work/empty"
if bash "$recipe" --dir "$work/empty" --name s1 "$sign" 2> "$work/refusal"; then fail "a hub without a show was sent"; fi
grep -q "holds no fileconf.dat or schedule.txt" "$work/refusal" || fail "the refusal: $(cat "$work/refusal")"
[ -e "$sign/noon.MES" ] || fail "the sign lost its messages to an empty hub"

# A name the sign does not have: said so, and no card of a sign that is not.
if bash "$recipe" --dir "$hub" --name window "$sign" 2> "$work/refusal"; then fail "a sign of another name answered"; fi
grep -q "does the sign run glowtype --sign --name window?" "$work/refusal" || fail "the wrong name: $(cat "$work/refusal")"
[ -e "$hub/signs/window" ] && fail "a folder was made on the hub for a sign that is not there"

kill -0 "$sign_pid" 2> /dev/null || fail "the sign ended: $(cat "$work/sign.err")"
[ "$failures" = 0 ] || exit 1
echo "ok: the rsync recipe kept the sign playing through every change"
