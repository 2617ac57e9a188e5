#!/usr/bin/env bash
# Installs the Debian packages Ostrel needs, if any is missing.
#   scripts/dependencias.sh            what building and running the program needs (scripts/ostrel.sh)
#   scripts/dependencias.sh --pruebas  that and what the tests, the checks and the Windows build
#                                      need (scripts/probar.sh)
#   --lista                            prints the packages instead of installing them
set -euo pipefail

# Building and running the program: a compiler, CMake, Qt 6 Widgets and what the windows use.
programa=(
  g++ cmake ninja-build
  # the windows: Qt 6 Widgets, its Wayland platform plugin (X11's comes with Qt's GUI library),
  # fonts for drawing text, the Spanish texts of Qt's own boxes
  qt6-base-dev qt6-wayland libgl-dev fontconfig libfontconfig-dev fonts-dejavu-core
  qt6-translations-l10n
  # asking the X11 window manager for a frame before a window is shown
  libxcb1-dev
  # the windows' font, the free "MS Sans Serif" their layouts were measured with
  fonts-wine
  # the due alert's sound through the desktop's event-sound library, from the sound theme
  pkg-config libcanberra-dev libcanberra-pulse sound-theme-freedesktop
  # the menu's cache of desktop entries
  desktop-file-utils
  # reading an iCalendar calendar to import its notices
  libical-dev
)

# The tests, the checks on the sources, the benchmarks, the fuzzer and the Windows build.
pruebas=(
  # the fuzzer and the sanitizers' runtime
  clang libclang-rt-14-dev
  # layout and checks on the sources
  clang-format clang-tidy
  # tests and benchmarks
  libgtest-dev libbenchmark-dev
  # access lists in the file tests
  libacl1-dev
  # a save on a real exfat through FUSE, as a USB stick is mounted
  exfat-fuse exfatprogs
  # chattr's flags on an ext4 image where the temporary folder has none
  e2fsprogs
  # the Windows side: cross compiler, resource compiler, Wine to run the tests
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
  # Qt for Windows from Debian's qt6-base source with the host's tools; the installer; the
  # bell watcher of the real-input smoke
  xz-utils qt6-base-dev-tools nsis x11-xkb-utils
  # screenshots of the real window
  xvfb xauth imagemagick
  # the real-input suite: XTEST, a small window manager, a fixed day
  libx11-dev libxtst-dev openbox faketime x11-utils xdotool
  # the install and the Debian package: checking its files, a fixed date
  dpkg-dev appstream libfaketime python3
  # the calendar export, read back with a real iCalendar library
  python3-icalendar
  # the due alert's tests: a private session bus, a real notification server and a real sound
  # server
  dbus-daemon dbus-bin dunst pulseaudio pulseaudio-utils
  # the Wayland lane: real compositors (weston headless, sway headless), its keyboard (wtype)
  # and an activation token's client
  weston sway wtype libwayland-dev wayland-protocols
  # what a screen reader reads: a private accessibility bus and a real AT-SPI client
  at-spi2-core python3-pyatspi
)

paquetes=("${programa[@]}")
lista=false
for opcion in "$@"; do
  case $opcion in
    --pruebas) paquetes+=("${pruebas[@]}") ;;
    --lista) lista=true ;;
    *) echo "dependencias.sh: opción desconocida: $opcion" >&2; exit 2 ;;
  esac
done
if $lista; then
  printf '%s\n' "${paquetes[@]}"
  exit 0
fi

faltan=()
for paquete in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q "install ok installed" ||
    faltan+=("$paquete")
done
[ ${#faltan[@]} -eq 0 ] && exit 0

como_root=()
if [ "$(id -u)" -ne 0 ]; then
  # A Debian installed with a root password has no sudo: apt-get is root's alone then.
  if ! command -v sudo >/dev/null; then
    echo "Faltan paquetes de Debian: ${faltan[*]}" >&2
    echo "Instalarlos requiere ser root y aquí no hay sudo: ejecute esta orden como root, o" >&2
    echo "instálelos como root (su -c 'apt-get install --no-install-recommends ${faltan[*]}')" >&2
    echo "y vuelva a ejecutarla." >&2
    exit 1
  fi
  como_root=(sudo)
fi
echo "Instalando: ${faltan[*]}"
"${como_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${como_root[@]}" apt-get install -y -q --no-install-recommends "${faltan[@]}"
