#!/bin/bash
# The web program's systemd user unit as systemd reads it: systemd-analyze
# verify with the built program in its ExecStart, and not one warning (the
# man page it names comes with the install: not looked up here).
# usage: unit_test.sh UNIT GLOWTYPE_WEB
# Exit status 77 (skipped) without systemd-analyze.
set -u
unit=$1 web=$2
if ! command -v systemd-analyze > /dev/null; then
  echo "systemd-analyze is not installed (package systemd): the unit is not checked"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
sed "s|/usr/local/bin/glowtype-web|$web|" "$unit" > "$work/glowtype-web.service"
grep -q "^ExecStart=$web " "$work/glowtype-web.service" || { echo "FAIL: ExecStart names no /usr/local/bin/glowtype-web"; exit 1; }
XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify --man=no "$work/glowtype-web.service" > "$work/out" 2>&1
status=$?
if [ $status -ne 0 ] || [ -s "$work/out" ]; then
  echo "FAIL: systemd-analyze verify (status $status):"
  cat "$work/out"
  exit 1
fi
echo "ok: $unit"
