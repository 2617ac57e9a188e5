#!/usr/bin/env bash
# Where an install writes: inside its prefix, under DESTDIR, the login entry where
# GNUInstallDirs puts configuration for that prefix (a scratch install must never replace every
# user's login entry in /etc). Each case installs under a DESTDIR of its own.
# Usage: prueba_destino.sh <build folder> <comprueba_instalacion.sh>
set -uo pipefail
OSTREL_BUILD=$1
source "$2"

prepara_raiz

# prefix | OSTREL_INICIO_SESION | the login entry's folder
casos=(
  "/usr||/etc/xdg/autostart"
  "/usr/local||/usr/local/etc/xdg/autostart"
  "/opt/ostrel||/etc/opt/ostrel/xdg/autostart"
  "$raiz/prueba||$raiz/prueba/etc/xdg/autostart"
  "$HOME/.local||$HOME/.config/autostart"
  "/usr/local|/etc/xdg/autostart|/etc/xdg/autostart"
)
n=0
for caso in "${casos[@]}"; do
  IFS='|' read -r prefijo pedido esperado <<<"$caso"
  n=$((n + 1))
  destino=$raiz/destino-$n
  OSTREL_INICIO_SESION=$pedido DESTDIR=$destino \
    cmake --install "$OSTREL_BUILD" --prefix "$prefijo" >"$raiz/instalacion-$n.log" 2>&1 ||
    { cat "$raiz/instalacion-$n.log"; fallo "la instalación en $prefijo falló"; }
  [ -s "$destino$esperado/$id.desktop" ] ||
    fallo "instalado en $prefijo, la entrada de inicio no está en $esperado: $(cd "$destino" && find . -name '*.desktop')"
  # Nothing but the prefix and that folder.
  fuera=$(cd "$destino" && find . -type f | sed 's|^\.||' |
    grep -v -e "^$prefijo/" -e "^$esperado/$id.desktop\$")
  [ -z "$fuera" ] || fallo "instalado en $prefijo, escribió fuera: $fuera"
  # The list the install keeps names the files as installed, without DESTDIR.
  lista=$destino$prefijo/share/ostrel-instalacion/instalados
  grep -qxF "$esperado/$id.desktop" "$lista" ||
    fallo "la lista de $prefijo no nombra la entrada de inicio: $(cat "$lista")"
  ! grep -qF "$destino" "$lista" || fallo "la lista de $prefijo nombra DESTDIR"
  # share/ostrel is the data folder of a user whose prefix is ~/.local: not the install's.
  [ ! -e "$destino$prefijo/share/ostrel" ] || fallo "instalado en $prefijo, hizo $prefijo/share/ostrel"
done
echo "ok"
