#!/usr/bin/env bash
# What a start maps: the program's libraries leave out the sound library and Qt's network
# module (the first alert loads the one, the local sockets need neither), and the login check,
# which runs at every login, maps the C++ runtime and nothing else.
# Usage: bibliotecas_arranque.sh <Ostrel> <ostrel-lista>
set -uo pipefail
command -v ldd >/dev/null || { echo "no ldd"; exit 77; }
fallo=0
programa=$(ldd "$1") || { echo "FALLO: ldd $1"; exit 1; }
for biblioteca in libcanberra libQt6Network libvorbis libgssapi_krb5; do
  if grep -q "$biblioteca" <<<"$programa"; then
    echo "FALLO: $1 maps $biblioteca at its start"
    fallo=1
  fi
done
lista=$(ldd "$2") || { echo "FALLO: ldd $2"; exit 1; }
while read -r nombre _; do
  case $nombre in
    linux-vdso.so.* | /lib64/ld-linux-* | libstdc++.so.* | libgcc_s.so.* | libc.so.* | libm.so.*) ;;
    # A sanitizer build's own run time.
    libasan.so.* | libubsan.so.*) ;;
    *)
      echo "FALLO: the login check maps $nombre"
      fallo=1
      ;;
  esac
done <<<"$lista"
exit $fallo
