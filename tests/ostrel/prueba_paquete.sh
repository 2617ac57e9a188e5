#!/usr/bin/env bash
# The Debian package: built by CPack with dependencies from dpkg-shlibdeps, unpacked into a
# scratch root, its files valid, and the program it holds started on the offscreen platform.
# Usage: prueba_paquete.sh <build folder> <comprueba_instalacion.sh>
set -uo pipefail
OSTREL_BUILD=$1
source "$2"
command -v dpkg-shlibdeps >/dev/null || { echo "dpkg-shlibdeps not installed (Debian: dpkg-dev)"; exit 77; }

prepara_raiz

(cd "$OSTREL_BUILD" && cpack -G DEB -B "$raiz/paquete") >"$raiz/cpack.log" 2>&1 ||
  { cat "$raiz/cpack.log"; fallo "cpack -G DEB falló"; }
deb=$(ls "$raiz"/paquete/ostrel_*.deb)
[ -f "$deb" ] || fallo "cpack no dejó ningún ostrel_*.deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$OSTREL_VERSION" ] || fallo "el paquete no tiene la versión $OSTREL_VERSION"
depende=$(dpkg-deb -f "$deb" Depends)
for paquete in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-wayland fonts-wine; do
  sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depende" | grep -qxF "$paquete" ||
    fallo "el paquete no depende de $paquete: $depende"
done
dpkg-deb -e "$deb" "$raiz/control"
grep -qx "/etc/xdg/autostart/$id.desktop" "$raiz/control/conffiles" || fallo "la entrada de inicio no es un conffile"
# The long description as written: every line of it text (a list passed to CPack would start
# lines with ";"), ending with the listing tool.
descripcion=$(dpkg-deb -f "$deb" Description)
! grep -q '^ *;' <<<"$descripcion" || fallo "la descripción del paquete tiene líneas con \";\": $descripcion"
grep -q 'exporta a iCalendar\.$' <<<"$descripcion" || fallo "la descripción del paquete está cortada: $descripcion"

dpkg -x "$deb" "$raiz/raiz"
comprueba_arbol "$raiz/raiz" /usr /etc/xdg/autostart
# Everything under /usr and /etc: nothing from the build machine's paths.
extranos=$(cd "$raiz/raiz" && find . -mindepth 1 -maxdepth 1 ! -name usr ! -name etc)
[ -z "$extranos" ] || fallo "el paquete instala fuera de /usr y /etc: $extranos"
# dpkg keeps the package's list of files: no list of the install's own in it.
lista=$(cd "$raiz/raiz" && find . -name instalados)
[ -z "$lista" ] || fallo "el paquete lleva la lista de una instalación: $lista"

# The program as unpacked starts and reaches its event loop.
exec_en_el_dia "$raiz/raiz/usr/bin/Ostrel" >"$raiz/programa.log" 2>&1 &
pid=$!
espera_en_marcha "$pid"
kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "ok"
