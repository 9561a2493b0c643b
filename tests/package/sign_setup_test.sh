#!/usr/bin/env bash
# glowtype-sign-setup on users' files, run as root in a mount namespace of
# its own: /etc/passwd, /etc/group, /etc/systemd/system and /var/lib are
# copies in a temporary folder there, and dpkg-query/apt-get are stand-ins
# (the display's packages count as installed), so the machine is untouched.
# Skipped (77) unless run as root where unshare can make the namespace.
#   sign_setup_test.sh SETUP_SCRIPT
set -uo pipefail
setup=$(readlink -f "$1")
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root"; exit 77; }
unshare -m true 2> /dev/null || { echo "SKIP: no mount namespace here"; exit 77; }

if [ "${IN_NAMESPACE:-}" != 1 ]; then
  work=$(mktemp -d)
  chmod 755 "$work"
  trap 'rm -rf "$work"' EXIT
  IN_NAMESPACE=1 WORK=$work unshare -m --propagation private bash "$0" "$@"
  exit $?
fi

: "${WORK:?}"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mkdir -p "$WORK/bin" "$WORK/systemd" "$WORK/varlib" "$WORK/home"
cp /etc/passwd /etc/group "$WORK/"
# kiosk: an ordinary user; daemonish: an account of the system.
echo "kiosk:x:1500:1500::$WORK/home/kiosk:/bin/sh" >> "$WORK/passwd"
echo "daemonish:x:120:120::$WORK/home/daemonish:/bin/sh" >> "$WORK/passwd"
printf 'kiosk:x:1500:\ndaemonish:x:120:\n' >> "$WORK/group"
mount --bind "$WORK/passwd" /etc/passwd
mount --bind "$WORK/group" /etc/group
mount --bind "$WORK/systemd" /etc/systemd/system
mount --bind "$WORK/varlib" /var/lib
printf '#!/bin/sh\nprintf "install ok installed"\n' > "$WORK/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get should not run: $*" >&2; exit 1\n' > "$WORK/bin/apt-get"
chmod +x "$WORK/bin/"*
export PATH="$WORK/bin:$PATH"
dropin=/etc/systemd/system/getty@tty1.service.d/autologin.conf

fresh_home() {
  rm -rf "${WORK:?}/home/${1:?}"
  mkdir -p "$WORK/home/$1"
  chown "$1:" "$WORK/home/$1"
}

# A plain setup and undo of an existing user: the files are the user's, and
# --undo gives back the user's own .profile exactly.
fresh_home kiosk
echo 'PATH=/opt/kiosk/bin:/usr/bin:/bin' > "$WORK/home/kiosk/.profile"
chown kiosk: "$WORK/home/kiosk/.profile"
before=$(sha256sum "$WORK/home/kiosk/.profile")
if "$setup" --force kiosk x11 > "$WORK/log" 2>&1; then
  grep -q 'exec startx' "$WORK/home/kiosk/.profile" || fail "setup: no startx line in .profile"
  [ "$(stat -c %U "$WORK/home/kiosk/.xinitrc")" = kiosk ] || fail "setup: .xinitrc not the user's"
  grep -q -- '--autologin kiosk ' "$dropin" || fail "setup: no autologin"
  "$setup" --undo kiosk >> "$WORK/log" 2>&1 || fail "undo: $(cat "$WORK/log")"
  [ "$(sha256sum "$WORK/home/kiosk/.profile")" = "$before" ] || fail "undo: .profile is not what it was"
  if [ -e "$WORK/home/kiosk/.xinitrc" ] || [ -e "$dropin" ]; then fail "undo left files"; fi
  [ "$(stat -c %U "$WORK/home/kiosk/.profile")" = kiosk ] || fail "undo: .profile not the user's"
else
  fail "setup --force kiosk x11: $(cat "$WORK/log")"
fi

# A user's .profile that points at a file of root's: the setup writes into
# the user's files with the user's rights only, so root's file stays as it
# was, and stays root's.
fresh_home kiosk
printf 'secret\n' > "$WORK/rootfile"
chmod 600 "$WORK/rootfile"
ln -s "$WORK/rootfile" "$WORK/home/kiosk/.profile"
"$setup" --force kiosk cage > "$WORK/log" 2>&1
[ "$(cat "$WORK/rootfile")" = secret ] || fail "root's file behind a link was written: $(cat "$WORK/rootfile")"
[ "$(stat -c %U "$WORK/rootfile")" = root ] || fail "root's file behind a link was given to the user"
"$setup" --undo kiosk > /dev/null 2>&1
rm -f "$dropin"

# An account of the system is never made to log in by itself.
fresh_home daemonish
if "$setup" --force daemonish cage > "$WORK/log" 2>&1; then
  fail "daemonish was set up"
  "$setup" --undo daemonish > /dev/null 2>&1
fi
grep -q "daemonish: an account of the system" "$WORK/log" || fail "daemonish: $(cat "$WORK/log")"
[ ! -e "$dropin" ] || fail "daemonish: autologin made"

[ "$failures" = 0 ] && echo "sign setup: all checks passed"
[ "$failures" = 0 ]
