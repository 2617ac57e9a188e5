#!/usr/bin/env bash
# Qt 6 for 64-bit Windows (mingw-w64), built from Debian's own qt6-base source at exactly the
# version of the host's Qt, whose moc, rcc and uic the cross build then uses.
#
# The kit is kept outside the clone, keyed by that version and by what changes the build (the
# toolchain file cmake/mingw-w64.cmake and the build section below), so a machine builds it once
# (about 4 minutes on 15 cores, 25 on 2). Prints the kit's folder, alone, on stdout (a caller
# keeps it from there); everything else goes to stderr. Fails, saying why, when the source at the host's version cannot
# be had: a kit of another version would not work with the host's tools.
#
#   OSTREL_CACHE     where kits are kept (default: $XDG_CACHE_HOME/ostrel or ~/.cache/ostrel)
#   OSTREL_KIT_JOBS  parallel compile jobs for the build (default: the number of processors)
set -euo pipefail

di() { echo "kit-qt-windows: $*" >&2; }
falla() {
  di "ERROR: $*"
  exit 1
}

paquete_host=qt6-base-dev-tools
version=$(dpkg-query -W -f='${Version}' "$paquete_host" 2>/dev/null) ||
  falla "$paquete_host is not installed; its moc, rcc and uic are the tools the kit builds with"
# The project's own toolchain file, which the kit is built with and carries.
cadena=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cmake/mingw-w64.cmake
[ -f "$cadena" ] || falla "no toolchain file at $cadena"
# The key: what changes the kit, i.e. the toolchain file and this script's build section (from
# its marker to the end, comments left out); the rest of the script (fetching the source,
# messages) does not.
huella=$( {
  cat "$cadena"
  sed -n '/^# --- the build ---/,$p' "${BASH_SOURCE[0]}" | sed '/^[[:space:]]*#/d'
} | sha256sum | cut -c1-12)
cache=${OSTREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrel}
kit="$cache/qt6-mingw-$version-$huella"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

kit_valido() {
  [ -f "$kit/version-fuente" ] && [ "$(cat "$kit/version-fuente")" = "$version" ] &&
    [ -f "$kit/lib/cmake/Qt6/qt.toolchain.cmake" ]
}

mkdir -p "$cache"
exec 9>"$cache/.qt6-mingw.lock"
flock 9 # one build at a time; whoever waits then finds the kit made

if kit_valido; then
  echo "$kit"
  exit 0
fi

trabajo=$(mktemp -d "$cache/.qt6-mingw-build.XXXXXX")
# On failure only the logs are kept, in the work folder, whose name the error gives.
limpiar() {
  local estado=$?
  if [ $estado -eq 0 ]; then
    rm -rf "$trabajo"
  else
    rm -rf "$trabajo/build" "$trabajo/fuente" "$trabajo/kit" "$trabajo/apt" "$trabajo/descarga"
    di "logs kept in $trabajo"
  fi
}
trap limpiar EXIT

# --- Debian's source at the host's version, through a private apt state -------------------------
# The source entries are the machine's own binary entries for its release, as deb-src; the system's
# apt configuration is left untouched.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || falla "/etc/os-release names no release codename"
apt_dir="$trabajo/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk -v rel="$codename" '
    BEGIN { RS = ""; ORS = "\n\n" }
    {
      tipos = 0; suite = 0
      n = split($0, lineas, "\n")
      for (i = 1; i <= n; i++) {
        if (lineas[i] ~ /^Types:/ && lineas[i] ~ /[ \t]deb([ \t]|$)/) tipos = 1
        if (lineas[i] ~ /^Suites:/ && lineas[i] ~ ("[ \t]" rel "([ \t-]|$)")) suite = 1
      }
      if (!tipos || !suite) next
      for (i = 1; i <= n; i++) {
        if (lineas[i] ~ /^#/) continue
        if (lineas[i] ~ /^Types:/) lineas[i] = "Types: deb-src"
        printf "%s\n", lineas[i]
      }
      printf "\n"
    }' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  awk -v rel="$codename" '
    $1 == "deb" {
      i = 2
      if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      if ($(i + 1) ~ ("^" rel "(-|$)")) { $1 = "deb-src"; print }
    }' "$f" >>"$apt_dir/sources.list"
done
grep -rqs . "$apt_dir/sources.list" "$apt_dir/sources.list.d" ||
  falla "no apt entry for $codename to derive a source entry from"

apt_privado=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::State::status=/var/lib/dpkg/status"
  -o "APT::Sandbox::User=$(id -un)"
  -o "Acquire::Languages=none"
)
# The downloaded source is kept too, by version alone, for a later build with a changed script.
paquetes_fuente="$cache/fuentes/qt6-base_$version"
if ! ls "$paquetes_fuente"/*.dsc >/dev/null 2>&1; then
  di "qt6-base $version: fetching Debian's source"
  apt-get "${apt_privado[@]}" -q update >"$trabajo/apt-update.log" 2>&1 ||
    { cat "$trabajo/apt-update.log" >&2; falla "apt-get update of the source entries failed"; }
  mkdir -p "$trabajo/descarga"
  if ! (cd "$trabajo/descarga" &&
    apt-get "${apt_privado[@]}" -q source --download-only "qt6-base=$version") \
    >"$trabajo/apt-source.log" 2>&1; then
    cat "$trabajo/apt-source.log" >&2
    falla "the source of qt6-base $version (the host's $paquete_host) is not available from \
this machine's apt sources; a kit of another version would not match the host's moc/rcc/uic"
  fi
  mkdir -p "$(dirname "$paquetes_fuente")"
  rm -rf "$paquetes_fuente"
  mv "$trabajo/descarga" "$paquetes_fuente"
fi
mkdir -p "$trabajo/fuente"
dpkg-source -x "$(ls "$paquetes_fuente"/*.dsc | head -n1)" "$trabajo/fuente/qt6-base" \
  >"$trabajo/dpkg-source.log" 2>&1 ||
  { cat "$trabajo/dpkg-source.log" >&2; falla "unpacking Debian's qt6-base source failed"; }
fuente="$trabajo/fuente/qt6-base"
version_fuente=$(dpkg-parsechangelog -l "$fuente/debian/changelog" -S Version)
[ "$version_fuente" = "$version" ] ||
  falla "source version $version_fuente differs from the host's $paquete_host $version"

# --- the build ------------------------------------------------------------------------------------
destino="$trabajo/kit"
opciones=(
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$cadena"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$kit"
  -DCMAKE_STAGING_PREFIX="$destino"
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake"
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DBUILD_SHARED_LIBS=ON
  # Dynamic GL stays on unless the input itself says no; Direct2D stays (the plugin needs it).
  -DINPUT_opengl=no
  -DFEATURE_opengl=OFF
  -DFEATURE_vulkan=OFF
  # Debian's tarball leaves out wintab.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
)
di "configuring (log $trabajo/configurar.log)"
cmake -S "$fuente" -B "$trabajo/build" "${opciones[@]}" >"$trabajo/configurar.log" 2>&1 ||
  { tail -n 40 "$trabajo/configurar.log" >&2; falla "configuring qtbase failed"; }
di "building with ${OSTREL_KIT_JOBS:-$(nproc)} jobs"
cmake --build "$trabajo/build" -j"${OSTREL_KIT_JOBS:-$(nproc)}" >"$trabajo/construir.log" 2>&1 ||
  { grep -m5 -B2 -A8 'error' "$trabajo/construir.log" >&2 || tail -n 40 "$trabajo/construir.log" >&2
    falla "building qtbase failed"; }
cmake --install "$trabajo/build" --strip >"$trabajo/instalar.log" 2>&1 ||
  { tail -n 20 "$trabajo/instalar.log" >&2; falla "installing qtbase failed"; }
# The kit carries the gcc runtime its DLLs were built against, as a Qt kit for MinGW does, and
# the toolchain it was built with, so that qt.toolchain.cmake works without a chainloaded file.
for dll in libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll; do
  origen=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
  [ -f "$origen" ] || falla "the compiler names no $dll"
  cp "$origen" "$destino/bin/"
done
cp "$cadena" "$destino/lib/cmake/Qt6/mingw-w64.cmake"
sed -i "s|$cadena|\${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake|" \
  "$destino/lib/cmake/Qt6/qt.toolchain.cmake"
grep -rlI -e "$trabajo" -e "$cadena" "$destino" | sed 's/^/  /' >"$trabajo/nombran-build.txt" || true
[ -s "$trabajo/nombran-build.txt" ] && di "warning: these kit files name the build folder:" &&
  cat "$trabajo/nombran-build.txt" >&2
echo "$version" >"$destino/version-fuente"

rm -rf "$kit"
mv "$destino" "$kit"
di "kit ready: $kit"
echo "$kit"
