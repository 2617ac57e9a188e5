#!/usr/bin/env bash
# ostrel-vigia, what the login entry runs, against a stand-in for logind on a private bus of the
# test's own (a dbus-daemon of its own on a private address, standing for the system bus): the
# login check, a check at each wake (PrepareForSleep(false), never at the sleep's start), none
# while Ostrel is open, the morning check at 8:00 (none when a check opened Ostrel that day), and
# the end with its session. Ostrel is a stand-in that says it was started and stays open; the
# check is the real one, on a real data file, on days set by libfaketime.
# Usage: prueba_vigia.sh <ostrel-vigia> <logind_falso> <ostrel_falso> <comprueba_instalacion.sh>
set -uo pipefail
source "$4"
command -v dbus-daemon >/dev/null || { echo "dbus-daemon not installed (Debian: dbus-daemon)"; exit 77; }

prepara_raiz
bin=$raiz/bin
mkdir -p "$bin"
cp "$1" "$bin/ostrel-vigia"
cp "$3" "$bin/Ostrel"
datos=$bin/Ostrel.DAT
export OSTREL_FALSO_REGISTRO=$raiz/registro XDG_SESSION_ID=7
: >"$OSTREL_FALSO_REGISTRO"
procesos=()
trap 'kill "${procesos[@]}" 2>/dev/null; cierra_ostrel; rm -rf "$raiz"' EXIT

# The stand-ins for Ostrel that are running (one a line).
ostrel_en_marcha() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$bin/Ostrel" ] && echo "${p#/proc/}"
  done
}
cierra_ostrel() { local p; for p in $(ostrel_en_marcha); do kill "$p"; done; }
abiertos() { wc -l <"$OSTREL_FALSO_REGISTRO"; }
# Running, not a child that ended and is not reaped yet.
vivo() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

# waits_for FILE N TEXT: up to 30 s for the Nth line holding TEXT.
espera_linea() {
  local limite=$((SECONDS + 30))
  local n
  while n=$(grep -cF -- "$3" "$1" 2>/dev/null); [ "${n:-0}" -lt "$2" ]; do
    [ $SECONDS -lt $limite ] || fallo "no llegó «$3» ($2.ª vez) a $1: $(cat "$1")"
    sleep 0.05
  done
}

# The bus, and logind on it.
cat >"$raiz/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$raiz/bus-sistema</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$raiz/bus.conf" --nofork --print-address=3 3>"$raiz/direccion" &
procesos+=($!)
limite=$((SECONDS + 30))
until [ -s "$raiz/direccion" ]; do
  [ $SECONDS -lt $limite ] || fallo "el bus no empezó"
  sleep 0.05
done
export DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$raiz/direccion")
mkfifo "$raiz/a-logind" "$raiz/de-logind"
"$2" <"$raiz/a-logind" >"$raiz/de-logind" &
procesos+=($!)
exec 5>"$raiz/a-logind" 6<"$raiz/de-logind"
read -r -t 30 -u 6 respuesta && [ "$respuesta" = listo ] || fallo "logind_falso no tomó su nombre"
senal() {
  echo "$1" >&5
  read -r -t 30 -u 6 respuesta && [ "$respuesta" = enviado ] || fallo "logind_falso no envió $1"
}

# vigia DAY-AND-TIME LOG: the watcher started then, the clock running from there.
vigia() {
  : >"$2"
  LD_PRELOAD=$faketime_lib FAKETIME="@$1" DONT_FAKE_MONOTONIC=1 "$bin/ostrel-vigia" 2>"$2" &
  vigia_pid=$!
  procesos+=("$vigia_pid")
  espera_linea "$2" 1 "vigilando: cada mañana y al despertar"
}

# At login with nothing due, and woken with nothing due: nothing opens.
fichero_datos "$datos" 1 1 2000 0 "Pasado"
registro=$raiz/despertar.log
vigia "2024-03-20 12:00:00" "$registro"
grep -qxF "ostrel-vigia: al iniciar la sesión: nada que avisar" "$registro" ||
  fallo "al iniciar la sesión sin avisos: $(cat "$registro")"
senal despierta
espera_linea "$registro" 1 "al despertar: nada que avisar"
[ "$(abiertos)" -eq 0 ] || fallo "sin avisos en su plazo, se abrió Ostrel"

# A notice due today: the next wake opens Ostrel; the sleep's start does not check.
fichero_datos "$datos" 22 3 2024 5 "Cita"
senal duerme
senal despierta
espera_linea "$registro" 1 "al despertar: abre Ostrel"
limite=$((SECONDS + 30))
until [ "$(abiertos)" -eq 1 ] && [ -n "$(ostrel_en_marcha)" ]; do
  [ $SECONDS -lt $limite ] || fallo "al despertar con un aviso en su plazo, Ostrel no se abrió"
  sleep 0.05
done
[ "$(grep -c "al despertar:" "$registro")" -eq 2 ] ||
  fallo "el principio del reposo también comprobó: $(cat "$registro")"

# Ostrel open: a wake leaves it alone, however many times.
senal despierta
senal despierta
espera_linea "$registro" 2 "al despertar: Ostrel ya está abierto"
[ "$(abiertos)" -eq 1 ] || fallo "con Ostrel abierto, un despertar lo abrió otra vez"

# Closed again, the next wake opens it again (the login check's rule, every time).
cierra_ostrel
limite=$((SECONDS + 30))
while [ -n "$(ostrel_en_marcha)" ]; do
  [ $SECONDS -lt $limite ] || fallo "Ostrel no terminó"
  sleep 0.05
done
senal despierta
espera_linea "$registro" 2 "al despertar: abre Ostrel"

kill "$vigia_pid"
cierra_ostrel

# The morning (the login 15 s before 8:00, well before it even on a busy machine): nothing at
# login at 7:59; the list has a notice due by 8:00 (another user of it
# added one): the morning's check opens Ostrel.
fichero_datos "$datos" 1 1 2000 0 "Pasado"
: >"$OSTREL_FALSO_REGISTRO"
registro=$raiz/manana.log
vigia "2024-03-20 07:59:45" "$registro"
grep -qF "al iniciar la sesión: nada que avisar" "$registro" || fallo "a las 7:59: $(cat "$registro")"
fichero_datos "$datos" 22 3 2024 5 "Cita"
espera_linea "$registro" 1 "por la mañana: abre Ostrel"
limite=$((SECONDS + 30))
until [ "$(abiertos)" -eq 1 ]; do
  [ $SECONDS -lt $limite ] || fallo "por la mañana con un aviso en su plazo, Ostrel no se abrió"
  sleep 0.05
done
kill "$vigia_pid"
cierra_ostrel

# Opened at login at 7:59 and closed by the user: the morning does not open it again that day.
: >"$OSTREL_FALSO_REGISTRO"
registro=$raiz/abierto-hoy.log
vigia "2024-03-20 07:59:45" "$registro"
grep -qF "al iniciar la sesión: abre Ostrel" "$registro" || fallo "a las 7:59: $(cat "$registro")"
limite=$((SECONDS + 30))
until [ -n "$(ostrel_en_marcha)" ]; do
  [ $SECONDS -lt $limite ] || fallo "al iniciar la sesión con un aviso en su plazo, Ostrel no se abrió"
  sleep 0.05
done
cierra_ostrel
espera_linea "$registro" 1 "por la mañana: Ostrel ya se abrió hoy"
[ "$(abiertos)" -eq 1 ] || fallo "por la mañana se abrió otra vez el Ostrel que se abrió hoy"
# Another session's end is not this one's; its own ends the watcher (on today's clock: the
# date plays no part, and libfaketime's waits keep Qt's D-Bus thread from ending).
fichero_datos "$datos" 1 1 2000 0 "Pasado"
registro=$raiz/sesion.log
: >"$registro"
"$bin/ostrel-vigia" 2>"$registro" &
vigia_pid=$!
procesos+=("$vigia_pid")
espera_linea "$registro" 1 "vigilando: cada mañana y al despertar"
senal "cierra 8"
senal despierta
espera_linea "$registro" 1 "al despertar:"
vivo "$vigia_pid" || fallo "el fin de otra sesión terminó la vigilancia"
senal "cierra 7"
limite=$((SECONDS + 30))
while vivo "$vigia_pid"; do
  [ $SECONDS -lt $limite ] || fallo "el fin de su sesión no terminó la vigilancia: $(cat "$registro")"
  sleep 0.05
done
wait "$vigia_pid" || fallo "al terminar con su sesión, ostrel-vigia dio error: $(cat "$registro")"
grep -qF "fin de la sesión: termina" "$registro" || fallo "no dijo por qué terminó: $(cat "$registro")"
echo "ostrel-vigia: comprobado"
