#!/usr/bin/env bash
# The Debian package as a school's IT person meets it: builds the package (scripts/package.sh,
# one Release build), makes an older one from it (the same files under a lower version),
# deletes the build tree, installs the older package, lets it create two data folders,
# upgrades to the new package (the folders must stay byte for byte as they were), checks
# lintian, the menu entry and the version, starts the installed program from its menu entry's
# command offscreen until its login dialog shows, and removes the package (the program must
# go, the data must stay). Installs and removes the package on this machine, so it needs root
# or sudo. Ends with "package: N passed, M failed"; exit status 1 when anything failed.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
passed=0
failed=0
ok() { echo "ok - $1"; passed=$((passed + 1)); }
fail() { echo "FAIL - $1"; failed=$((failed + 1)); }
check() { # check "what" command...
  local what="$1"; shift
  if "$@"; then ok "$what"; else fail "$what"; fi
}
finish() {
  echo "package: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

work=$(mktemp -d)
cleanup() {
  dpkg-query -W -f='${Status}' belvira 2>/dev/null | grep -q 'install ok installed' \
    && $SUDO apt-get remove -y -qq belvira >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

bash scripts/apt-install.sh lintian desktop-file-utils || { fail "test tools installed"; finish; }

version=$(sed -n 's/^project(Belvira VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
old="${version}~older"
arch=$(dpkg --print-architecture)
new_deb="dist/belvira_${version}_${arch}.deb"
old_deb="$work/belvira_${old}_${arch}.deb"
rm -f "$new_deb"
if ! bash scripts/package.sh >"$work/build.log" 2>&1; then
  tail -40 "$work/build.log"
  fail "package built"
  finish
fi
# The package to upgrade from: the new one's files under a lower version, repacked. The
# upgrade then replaces every installed file, as a real one does, without a second build
# (its program still says the new version; only dpkg's version is older).
repack_older() {
  rm -rf "$work/older"
  dpkg-deb -R "$new_deb" "$work/older" \
    && sed -i "s/^Version: .*/Version: $old/" "$work/older/DEBIAN/control" \
    && dpkg-deb --root-owner-group -b "$work/older" "$old_deb" >/dev/null
}
check "older package repacked from the new one" repack_older
check "packages built: $old_deb, $new_deb" test -f "$old_deb" -a -f "$new_deb"
check "older package's version $old" test "$(dpkg-deb -f "$old_deb" Version)" = "$old"
contents() { # modes, owners, sizes and paths of a package's files (dpkg-deb adds "./" itself)
  dpkg-deb -c "$1" | awk '$6 != "./" {print $1, $2, $3, $6}'
}
check "older package holds the new one's files" cmp -s <(contents "$old_deb") <(contents "$new_deb")
check "package version $version" test "$(dpkg-deb -f "$new_deb" Version)" = "$version"
# The installed program must not need the build tree.
rm -rf build-package
check "build tree deleted" test ! -e build-package

# Dependencies: the libraries from dpkg-shlibdeps, the run-time extras by name, no build tools.
depends=$(dpkg-deb -f "$new_deb" Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6sql6 libqt6charts6 libsqlite3-0 libcurl4 \
         libqt6sql6-sqlite libqt6sql6-psql libpq5 qt6-translations-l10n fonts-liberation2 \
         ca-certificates; do
  check "depends on $p" grep -qE "(^|, )$p( |,|$)" <<<"$depends"
done
check "no build packages among the dependencies" \
  bash -c '! grep -qE "(-dev|cmake|ninja-build|build-essential|g\+\+)( |,|$)" <<<"$1"' _ "$depends"

lintian --fail-on error "$new_deb" >"$work/lintian.log" 2>&1
lintian_status=$?
cat "$work/lintian.log"
check "lintian reports no errors" test "$lintian_status" -eq 0

# The data folders the program keeps: one given with --data-dir, one in the default place.
home="$work/home"
data="$work/data"
mkdir -p "$home"
run_belvira() { # run_belvira log command... : the login dialog must show, Cancel ends it
  local log="$1"; shift
  HOME="$home" XDG_DATA_HOME="" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    BELVIRA_REPORT_WINDOWS=1 timeout 60 "$@" >"$log" 2>&1
  local status=$?
  cat "$log"
  [ "$status" -eq 0 ] && grep -qx 'window: TLoginForm' "$log"
}
snapshot() { # paths, sizes, modes and contents of every file in the folders given
  (cd "$1" && find . -printf '%p %s %m\n' | sort && find . -type f -print0 | sort -z \
    | xargs -0 -r sha256sum)
}

$SUDO apt-get remove -y -qq belvira >/dev/null 2>&1
$SUDO apt-get install -y -qq "$old_deb" >"$work/apt.log" 2>&1 || tail -20 "$work/apt.log"
check "older package installed" test "$(dpkg-query -W -f='${Version}' belvira)" = "$old"
check "older program starts to its login dialog (--data-dir)" \
  run_belvira "$work/old1.log" /usr/bin/belvira --data-dir "$data"
check "older program starts to its login dialog (default data folder)" \
  run_belvira "$work/old2.log" /usr/bin/belvira
check "data folders created" \
  test -f "$data/Data.mdb" -a -f "$data/User.dat" -a -f "$home/.local/share/belvira/User.dat"
snapshot "$data" >"$work/data.before"
snapshot "$home/.local/share/belvira" >"$work/home.before"

$SUDO apt-get install -y -qq "./$new_deb" >>"$work/apt.log" 2>&1 || tail -20 "$work/apt.log"
check "upgraded to $version" test "$(dpkg-query -W -f='${Version}' belvira)" = "$version"
check "--data-dir folder untouched by the upgrade" \
  cmp -s "$work/data.before" <(snapshot "$data")
check "default data folder untouched by the upgrade" \
  cmp -s "$work/home.before" <(snapshot "$home/.local/share/belvira")
check "nothing installed outside /usr" bash -c '! dpkg -L belvira | grep -vE "^(/\.|/usr(/|$))"'
check "every installed file owned by root:root" \
  bash -c 'dpkg -L belvira | while read -r f; do [ "$(stat -c %U:%G "$f")" = root:root ] || exit 1; done'
for f in /usr/bin/belvira /usr/share/applications/belvira.desktop \
         /usr/share/icons/hicolor/scalable/apps/belvira.svg \
         /usr/share/icons/hicolor/48x48/apps/belvira.png /usr/share/man/man1/belvira.1.gz \
         /usr/share/doc/belvira/copyright /usr/share/doc/belvira/changelog.gz; do
  check "installed $f" test -f "$f"
done

desktop=/usr/share/applications/belvira.desktop
check "desktop-file-validate $desktop" desktop-file-validate "$desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
check "menu entry starts /usr/bin/belvira" test "$(command -v "${exec_line%% *}")" = /usr/bin/belvira
check "program reports version $version" \
  test "$(QT_QPA_PLATFORM=offscreen /usr/bin/belvira --version 2>/dev/null)" = "Belvira $version"
# shellcheck disable=SC2086 # the Exec line is a command with its arguments
check "started from the menu entry, empty data folder: login dialog shown" \
  run_belvira "$work/new1.log" $exec_line --data-dir "$work/fresh"
# shellcheck disable=SC2086
check "started on the upgraded data folder: login dialog shown" \
  run_belvira "$work/new2.log" $exec_line --data-dir "$data"

# --- Over ssh: a terminal without any display (no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM).
# What needs no window works there; a move's failure is words and a non-zero status.
no_display() { # no_display arguments... : the installed program without a display
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_DATA_HOME="" \
    LC_ALL=C.UTF-8 /usr/bin/belvira "$@"
}
no_display_help() { no_display --help 2>&1 | grep -q -- '--move-to-server <URL>'; }
no_display_move() { # to a server that is not there: status 1 and the reason
  local status=0
  no_display --data-dir "$data" --move-to-server postgresql://ogretmen@127.0.0.1:1/kitaplik \
    >"$work/move.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] && grep -q 'aktarılamadı' "$work/move.log" \
    && ! grep -qi 'display' "$work/move.log"
}
check "without a display: --version" test "$(no_display --version 2>/dev/null)" = "Belvira $version"
check "without a display: --help" no_display_help
check "without a display: --move-to-server to no server fails in words" no_display_move
# --- end of the runs without a display

$SUDO apt-get remove -y -qq belvira >>"$work/apt.log" 2>&1
check "package removed" bash -c '! dpkg-query -W -f="\${Status}" belvira 2>/dev/null | grep -q "install ok installed"'
check "/usr/bin/belvira removed" test ! -e /usr/bin/belvira
check "menu entry removed" test ! -e "$desktop"
check "data folders kept" \
  test -f "$data/Data.mdb" -a -f "$data/User.dat" -a -f "$home/.local/share/belvira/Data.mdb"
finish
