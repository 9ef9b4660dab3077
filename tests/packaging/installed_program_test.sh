#!/usr/bin/env bash
# Installs the built program into a temporary root, as `cmake --install` or the Debian
# package does, and starts it from there with an empty home folder: it must find its
# templates in <prefix>/share/tolvi, make its settings and an empty table in that home's
# folders, write nothing beside itself, and answer --version. The Debian package must also pass
# lintian without an error or a warning.
#
#   installed_program_test.sh install|package BUILD_DIR VERSION
set -euo pipefail
mode=$1 build=$2 version=$3
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
  install)
    cmake --install "$build" --prefix "$work/root/usr" >/dev/null
    ;;
  package)
    cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
    deb=$(ls "$work"/package/*.deb)
    echo "package: $(basename "$deb")"
    # The dependencies come from the libraries the program links.
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for library in libqt6widgets6 libqt6charts6 libsqlite3-0; do
      [[ $depends == *"$library"* ]] || fail "the package does not depend on $library"
    done
    dpkg-deb -x "$deb" "$work/root"
    # Debian's own checks of a package: not one error or warning. The tags shown as info
    # are listed for the reader and fail nothing.
    command -v lintian >/dev/null || fail "lintian is not installed"
    lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" ||
      fail "lintian finds errors or warnings in $(basename "$deb")"
    for doc in copyright changelog.gz; do
      [ -f "$work/root/usr/share/doc/tolvi/$doc" ] || fail "usr/share/doc/tolvi/$doc is missing"
    done
    ;;
  *) fail "unknown mode $mode" ;;
esac
prefix=$work/root/usr

for file in bin/tolvi share/tolvi/0血圧表.DB share/tolvi/0血圧表.PX share/tolvi/0血圧表.TV \
  share/tolvi/0血圧表.FAM share/applications/org.example.tolvi.desktop \
  share/metainfo/org.example.tolvi.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.example.tolvi.svg \
  share/icons/hicolor/48x48/apps/org.example.tolvi.png \
  share/icons/hicolor/256x256/apps/org.example.tolvi.png share/man/man1/tolvi.1.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
# The metadata, the desktop entry and the icon it names agree with each other.
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"

home=$work/home
mkdir -p "$home"
clean=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home"
  QT_QPA_PLATFORM=offscreen)
answer=$("${clean[@]}" "$prefix/bin/tolvi" --version)
[ "$answer" = "tolvi $version" ] || fail "--version printed '$answer'"
"${clean[@]}" "$prefix/bin/tolvi" --help | grep -q -- "--version" || fail "--help lists no --version"

before=$(ls "$prefix/bin")
# env replaces itself with the program, so $! is the program's own id.
"${clean[@]}" "$prefix/bin/tolvi" &
pid=$!
table=$home/.local/share/tolvi/血圧表.DB
settings=$home/.config/tolvi/tolvi.ini
for _ in $(seq 600); do
  [ -f "$table" ] && [ -f "$settings" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended at start"
  sleep 0.1
done
[ -f "$table" ] || fail "no table in $table"
[ -f "$settings" ] || fail "no settings file $settings"
grep -qx "DatabaseName=$home/.local/share/tolvi" "$settings" ||
  fail "the settings file names another data folder: $(cat "$settings")"
# The program may be making its first copy or bringing the table up to date: wait for it.
count=$(sqlite3 -cmd ".timeout 5000" "file:$table?mode=ro" "SELECT count(*) FROM 血圧表")
[ "$count" = 0 ] || fail "the new table holds $count readings"
[ "$(ls "$prefix/bin")" = "$before" ] || fail "the program wrote beside itself: $(ls "$prefix/bin")"
kill -0 "$pid" 2>/dev/null || fail "the program ended after making its table"
echo "started with an empty table in $table"
