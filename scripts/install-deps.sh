#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and running Wendra need.
# Quick when everything is there: it asks dpkg first and only calls apt when something is missing.
#   install-deps.sh             what `make build`, `make test` and `make run` need
#   install-deps.sh packaging   also the tools that `make package` checks the package with
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n libqt6svg6
    libgl-dev libfontconfig-dev
    libbenchmark-dev
    fonts-dejavu-core fonts-urw-base35 fonts-crosextra-carlito
    xvfb xauth
    # The real-input tests and the crash test type, click and read pixels through xdotool and
    # ImageMagick's import, from Python; xwininfo tells which window is on top.
    xdotool imagemagick x11-utils python3
    # The fuzz targets: clang with its libFuzzer and sanitizer runtimes.
    clang libclang-rt-dev
    # scripts/check-format.sh (CI fails on unformatted files).
    clang-format
    # make bench-open compiles a small X client that watches the app's window.
    libx11-dev
    # The tests of the installed files: their validators, bash completion to drive, and what
    # CPack needs to build the package (file for dpkg-shlibdeps).
    desktop-file-utils appstream bash-completion file dpkg-dev
    qpdf poppler-utils
    # The calendar files are read back by an independent iCalendar parser.
    python3-icalendar
)
if [ "${1:-}" = packaging ]; then
    # lintian judges the package; xdg-utils with the MIME lookup it recommends shows how a
    # desktop sees the installed file type.
    packages+=(lintian xdg-utils libfile-mimeinfo-perl shared-mime-info)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
