#!/usr/bin/env bash
# The Debian package, built from the build folder as `make deb` builds it:
# its name, its control fields (Depends from the programs' libraries, not
# the build's packages), its contents in their Debian places, and lintian
# with no error.
#   deb_test.sh CPACK BUILD_DIR VERSION SOURCE_DIR
set -uo pipefail
cpack=$1 build=$2 version=$3 source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1
fi
deb="$work/glowtype_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work"; echo "FAIL: no $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = glowtype ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Recommends)" = "cage, polkitd, xwayland, cec-utils" ] || fail "Recommends: $(field Recommends)"
[ "$(field Suggests)" = "matchbox-window-manager, ddcutil, wlr-randr, x11-xserver-utils, rsync" ] || fail "Suggests: $(field Suggests)"
depends=$(field Depends)
# The libraries the programs link, found by dpkg-shlibdeps...
for lib in libsdl2-2.0-0 libsystemd0 libpng16-16 libavcodec59 libavformat59 libgif7 libcpp-httplib0.11 libssl3 libc6; do
  grep -qE "(^|, )$lib( |,|$)" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
# ... and nothing of the build or the tests.
if grep -qE -- '-dev\b|cmake|ninja|g\+\+|gtest|benchmark|chromium|selenium|xvfb|openbox' <<< "$depends"; then
  fail "Depends holds a package of the build or the tests: $depends"
fi

# The Makefile's run-time list (what make install puts on a machine) names
# every library the package depends on, but for those every Debian has.
run_packages=$(sed -n '/^RUN_PACKAGES :=/,/[^\\]$/p' "$source/Makefile" | sed 's/^RUN_PACKAGES :=//; s/\\$//')
# shellcheck disable=SC2013  # the names are words
for dep in $(sed 's/([^)]*)//g; s/,/ /g' <<< "$depends"); do
  case " libc6 libgcc-s1 libstdc++6 $run_packages " in
    *" $dep "*) ;;
    *) fail "the Makefile's RUN_PACKAGES lacks $dep" ;;
  esac
done

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' > "$work/files"
for f in /usr/bin/glowtype /usr/bin/glowtype-sim /usr/bin/glowtype-export /usr/bin/glowtype-web \
         /usr/bin/glowtype-sign-session /usr/sbin/glowtype-sign-setup /usr/lib/systemd/user/glowtype-sign.service \
         /usr/lib/systemd/user/glowtype-web.service /usr/bin/glowtype-rsync /usr/lib/systemd/user/glowtype-rsync@.service \
         /usr/lib/systemd/user/glowtype-rsync@.timer /usr/share/man/man1/glowtype-rsync.1.gz \
         /usr/share/glowtype/dfont.fnt /usr/share/glowtype/web/index.html /usr/share/applications/glowtype.desktop \
         /usr/share/icons/hicolor/128x128/apps/glowtype.png /usr/share/man/man1/glowtype.1.gz \
         /usr/share/doc/glowtype/copyright /usr/share/doc/glowtype/changelog.gz; do
  grep -qxF "$f" "$work/files" || fail "missing $f"
done
if grep -vE '^/usr/(s?bin|lib/systemd/user|share/(glowtype|applications|icons|man|doc))(/|$)|^/usr/((lib(/systemd)?|share)/)?$' "$work/files"; then
  fail "files outside the package's places (above)"
fi
grep -E 'test_|bench_|/include/' "$work/files" && fail "a test, benchmark or header is packaged (above)"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/glowtype-sign.service > "$work/unit"
grep -qx 'ExecStart=/usr/bin/glowtype --sign --dir %h/sign' "$work/unit" || fail "the unit's ExecStart: $(grep ExecStart "$work/unit")"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/glowtype-web.service > "$work/web-unit"
grep -q '^ExecStart=/usr/bin/glowtype-web ' "$work/web-unit" || fail "the web unit's ExecStart: $(grep ExecStart "$work/web-unit")"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/glowtype-rsync@.service > "$work/rsync-unit"
grep -qx 'ExecStart=/usr/bin/glowtype-rsync --dir %h/sign %i:' "$work/rsync-unit" ||
  fail "the rsync unit's ExecStart: $(grep ExecStart "$work/rsync-unit")"
mkdir "$work/root" && dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/glowtype" | grep -q ', stripped' || fail "glowtype is not stripped"

if command -v lintian > /dev/null; then
  lintian "$deb" > "$work/lintian" 2>&1
  cat "$work/lintian"
  grep -q '^E:' "$work/lintian" && fail "lintian errors (above)"
else
  echo "lintian is not installed: not run"
fi

[ "$failures" = 0 ] || exit 1
echo "glowtype_${version}: $(stat -c %s "$deb") bytes; Depends: $depends"
