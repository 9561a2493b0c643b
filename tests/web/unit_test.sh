#!/bin/bash
# A program's systemd user units as systemd reads them: systemd-analyze
# verify with the built program in their ExecStart, and not one warning
# (the man page they name comes with the install: not looked up here). A
# template unit (NAME@.service) is verified as its instance NAME@test.
# usage: unit_test.sh PROGRAM UNIT...
# Exit status 77 (skipped) without systemd-analyze.
set -u
program=$1
shift
if ! command -v systemd-analyze > /dev/null; then
  echo "systemd-analyze is not installed (package systemd): the units are not checked"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
installed=/usr/local/bin/$(basename "$program")
verified=()
for unit in "$@"; do
  name=$(basename "$unit")
  sed "s|$installed\b|$program|" "$unit" > "$work/$name"
  verified+=("$work/${name/@./@test.}")
done
grep -q "^ExecStart=$program " "$work"/*.service || { echo "FAIL: no ExecStart names $installed"; exit 1; }
XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify --man=no "${verified[@]}" > "$work/out" 2>&1
status=$?
if [ $status -ne 0 ] || [ -s "$work/out" ]; then
  echo "FAIL: systemd-analyze verify (status $status):"
  cat "$work/out"
  exit 1
fi
echo "ok: $*"
