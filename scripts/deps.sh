# Debian packages the project needs, and a function that installs the missing ones.
# Sourced by scripts/run, scripts/test, scripts/fuzz and scripts/format.
TOLVI_BUILD_PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libsqlite3-dev sqlite3 fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n qt6-l10n-tools qt6-tools-dev qt6-connectivity-dev libzip-dev"
# The test packages include the validators of the desktop entry and the AppStream metadata,
# what the package test needs (dpkg-shlibdeps for CPack's dependencies, lintian for Debian's
# checks of the package), Python, whose csv module reads the spreadsheet export in a test,
# and the BlueZ double of the monitor import's tests (a private dbus-daemon, Debian's Python
# with its D-Bus and GLib bindings), a private print system for the printing tests (CUPS's
# scheduler and filters, and the PDF printer's PPD), Node.js with npm, which install and run
# the FHIR R4 schema validator (tests/fhir) the FHIR export is checked against, the screen
# reader's view (the accessibility bus and Debian's pyatspi, on a virtual X screen), and the
# measurement week's reminders (a real notification service, dunst, with dbus-monitor and
# dunstctl, on a private session bus and a virtual screen, and xdotool to find its windows).
TOLVI_PACKAGE_PACKAGES="dpkg-dev file"
TOLVI_TEST_PACKAGES="poppler-utils desktop-file-utils appstream lintian python3 $TOLVI_PACKAGE_PACKAGES dbus-daemon python3-dbus python3-gi cups cups-filters printer-driver-cups-pdf nodejs npm at-spi2-core python3-pyatspi xvfb xauth dunst dbus-bin xdotool"
TOLVI_RUN_PACKAGES="xvfb xauth"
# Only for remaking the icons' PNG files from their SVG (packaging/icons/render).
TOLVI_ICON_PACKAGES="librsvg2-bin"
# Only tests/tools/make_spreadsheet_fixtures needs these; the tests read its committed output.
TOLVI_FIXTURE_PACKAGES="libreoffice-calc-nogui gnumeric python3-pandas sqlite3"
# What the benchmarks measure with besides the build: peak memory (GNU time), the tables'
# contents (sqlite3) and the figures (Python).
TOLVI_BENCH_PACKAGES="time sqlite3 python3"
# The C++ formatter, for scripts/format.
TOLVI_FORMAT_PACKAGES="clang-format"
# clang's libFuzzer and sanitizer runtimes, for scripts/fuzz.
TOLVI_FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"

tolvi_install_missing() {
  local missing=""
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" && continue
    # A Node.js installed from another Debian-format package (one that carries its own npm)
    # conflicts with Debian's npm; its commands serve the tests as well.
    case $pkg in
      nodejs|npm) command -v "$pkg" >/dev/null 2>&1 && continue ;;
    esac
    missing="$missing $pkg"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}
