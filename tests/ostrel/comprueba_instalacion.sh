# Checks shared by the install and package tests, sourced by them. Each failing check says
# what it missed and ends the test.

fallo() {
  echo "FALLO: $*" >&2
  exit 1
}

# prepara_raiz: a scratch folder of the test's own ($raiz) holding the user's home and runtime
# folder, removed at the end with the program and the login entry's watcher the test left
# running ($pid, $vigia), if any.
prepara_raiz() {
  raiz=$(mktemp -d)
  trap 'kill "${pid:-}" "${vigia:-}" 2>/dev/null; rm -rf "$raiz"' EXIT
  export HOME=$raiz/casa XDG_CONFIG_HOME="" XDG_DATA_HOME="" XDG_CACHE_HOME=$raiz/cache
  export XDG_RUNTIME_DIR=$raiz/runtime QT_QPA_PLATFORM=offscreen
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset OSTREL_INICIO_SESION DESTDIR
}

. "$(dirname "${BASH_SOURCE[0]}")/../apoyo/apoyo.sh"

# A fixed day for every program the tests start (20/03/2024), whatever the day they run.
faketime_lib=$(faketime_biblioteca) || { echo "libfaketime not installed (Debian: libfaketime)"; exit 77; }
en_el_dia() { LD_PRELOAD=$faketime_lib FAKETIME="@2024-03-20 12:00:00" "$@"; }
# The same in place of the calling (background) shell, so that $! is the program itself.
exec_en_el_dia() { LD_PRELOAD=$faketime_lib FAKETIME="@2024-03-20 12:00:00" exec "$@"; }

# data_file PATH DAY MONTH YEAR ADVANCE [TEXT]: one one-off notice, as the program stores it.
fichero_datos() {
  escribe_avisos "$1" "$4-$3-$2 $5 0 0 0 ${6:-Aviso}"
}

# The program's name on the desktop ($OSTREL_ID, from CMakeLists.txt): its entries, metainfo
# and icon are named after it.
id=$OSTREL_ID

# check_tree ROOT PREFIX AUTOSTART_DIR: the installed files, valid, naming the installed programs.
comprueba_arbol() {
  local raiz=$1 prefijo=$2 inicio=$3
  local base=$raiz$prefijo
  for f in bin/Ostrel bin/ostrel bin/ostrel-lista bin/ostrel-vigia "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" share/man/man1/ostrel-lista.1 share/man/man1/ostrel.1 \
    share/doc/ostrel/LICENSE "share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -s "$base/$f" ] || fallo "no se instaló $f"
  done
  for lado in 16 22 24 32 48 64 128 256; do
    local png=$base/share/icons/hicolor/${lado}x${lado}/apps/$id.png
    [ -s "$png" ] || fallo "falta el icono de $lado px"
    python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); sys.exit(struct.unpack(">II", d[16:24]) != (int(sys.argv[2]),)*2)' \
      "$png" "$lado" || fallo "el icono de $lado px no mide $lado x $lado"
  done
  [ -s "$raiz$inicio/$id.desktop" ] || fallo "no se instaló la entrada de inicio de sesión en $inicio"

  # The command people type is lower case: a link to the program, with its manual page.
  [ "$(readlink "$base/bin/ostrel")" = Ostrel ] || fallo "bin/ostrel no es un enlace a Ostrel"
  grep -q '^\.TH OSTREL 1 ' "$base/share/man/man1/ostrel.1" || fallo "ostrel.1 no es la página de ostrel"
  grep -q 'Modificar' "$base/share/man/man1/ostrel.1" || fallo "ostrel.1 no dice cómo cambiar un aviso"

  desktop-file-validate "$base/share/applications/$id.desktop" || fallo "$id.desktop no es válido"
  desktop-file-validate "$raiz$inicio/$id.desktop" || fallo "la entrada de inicio no es válida"
  # Every check at its own level: a component id that is not reverse-DNS is a warning.
  appstreamcli validate --no-net "$base/share/metainfo/$id.metainfo.xml" ||
    fallo "el metainfo no es válido"
  grep -q "<release version=\"$OSTREL_VERSION\"" "$base/share/metainfo/$id.metainfo.xml" ||
    fallo "el metainfo no tiene la versión $OSTREL_VERSION"
  grep -qF "<id>$id</id>" "$base/share/metainfo/$id.metainfo.xml" ||
    fallo "el metainfo no tiene el id $id"
  # Nothing points at a placeholder address.
  local marcador
  marcador=$(grep -rlI 'example\.\(org\|com\|net\)' "$base" "$raiz$inicio" 2>/dev/null)
  [ -z "$marcador" ] || fallo "nombran una dirección de ejemplo: $marcador"

  local escritorio=$base/share/applications/$id.desktop
  for linea in "Exec=$prefijo/bin/Ostrel" "TryExec=$prefijo/bin/Ostrel" "GenericName=Avisos" \
    "Icon=$id" "Categories=Office;Calendar;" "StartupWMClass=Ostrel"; do
    grep -qxF "$linea" "$escritorio" || fallo "$id.desktop no dice $linea"
  done
  for linea in "Exec=$prefijo/bin/ostrel-vigia" "TryExec=$prefijo/bin/ostrel-vigia"; do
    grep -qxF "$linea" "$raiz$inicio/$id.desktop" || fallo "la entrada de inicio no dice $linea"
  done

  for programa in Ostrel ostrel-lista ostrel-vigia; do
    # An installed program finds its libraries as installed, not in a build folder.
    if readelf -d "$base/bin/$programa" | grep -E 'R(UN)?PATH' | grep -q "$OSTREL_BUILD"; then
      fallo "$programa busca bibliotecas en la carpeta de compilación"
    fi
    # Installed for use: no debug information.
    if readelf -S "$base/bin/$programa" | grep -qE '\.(debug_info|symtab)\b'; then
      fallo "$programa se instaló con información de depuración ($(du -h "$base/bin/$programa" | cut -f1))"
    fi
  done
  [ "$("$base/bin/ostrel-lista" --version)" = "ostrel-lista (Ostrel) $OSTREL_VERSION" ] ||
    fallo "ostrel-lista --version no dice $OSTREL_VERSION"
}

# The login entry's command, as the desktop runs it at login (on the test's day): the watcher,
# which stays, and says on stderr what each check found.
ejecuta_inicio() {
  local linea
  linea=$(sed -n 's/^Exec=//p' "$1")
  LD_PRELOAD=$faketime_lib FAKETIME="@2024-03-20 12:00:00" exec bash -c "$linea"
}

# watcher_says LOG TEXT: waits up to 30 s for the login entry's watcher to say TEXT.
vigia_dice() {
  local limite=$((SECONDS + 30))
  until grep -qF -- "$2" "$1"; do
    [ $SECONDS -lt $limite ] || fallo "la entrada de inicio no dijo «$2»: $(cat "$1")"
    sleep 0.05
  done
}

# programs_running PATH: the processes running the program at PATH (one a line).
en_marcha() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$1" ] && echo "${p#/proc/}"
  done
}

# started PID: waits up to 30 s for the program to reach its event loop on the offscreen
# platform (its platform plugin loaded, its main thread waiting in poll). Fails if it ends.
espera_en_marcha() {
  local pid=$1 limite=$((SECONDS + 30))
  while [ $SECONDS -lt $limite ]; do
    kill -0 "$pid" 2>/dev/null || fallo "el programa terminó al empezar"
    if grep -q libqoffscreen "/proc/$pid/maps" 2>/dev/null &&
      grep -q poll "/proc/$pid/wchan" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  fallo "el programa no llegó a su bucle de mensajes en 30 s"
}
