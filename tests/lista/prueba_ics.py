"""ostrel-lista --ics read back with a real iCalendar library (python3-icalendar, whose
recurrence rules dateutil expands): the occurrences each event has over two years are exactly
the dates the program rolls the notice forward to on each of those days, its alarm falls on
the first day the program counts it due, and its text comes back as it was.

Usage: prueba_ics.py <ostrel-lista> <escribe_avisos>"""

import datetime
import os
import subprocess
import sys
import tempfile

try:
    import icalendar
    from dateutil import rrule
except ImportError:
    print("python3-icalendar not installed")
    sys.exit(77)

LISTA, ESCRITOR = sys.argv[1:3]
HOY = datetime.date(2024, 1, 15)
DIAS = 731  # two years, 2024 a leap year

# (day, month, year, advance, repeats, interval, unit, text); unit 0 days .. 3 years.
AVISOS = [
    (10, 1, 2024, 3, 1, 3, 0, "Cada tres días"),
    (2, 1, 2024, 2, 1, 2, 1, "Cada dos semanas"),
    (31, 1, 2024, 5, 1, 1, 2, "El 31 de cada mes, o el último día"),
    (30, 11, 2023, 1, 1, 1, 2, "El 30, y en febrero el último"),
    (29, 12, 2023, 0, 1, 1, 2, "El 29, y en febrero de año común el 28"),
    (31, 12, 2023, 4, 1, 2, 2, "Cada dos meses el 31"),
    (15, 1, 2024, 7, 1, 1, 2, "El 15 de cada mes; hoy mismo"),
    (31, 4, 2023, 2, 1, 1, 3, "31 de abril guardado: el 30 cada año"),
    (29, 2, 2020, 10, 1, 1, 3, "29 de febrero: el 28 en año común"),
    (29, 2, 2016, 3, 1, 4, 3, "Cada cuatro años el 29 de febrero"),
    (15, 8, 2023, 30, 1, 1, 3, "Cada año el 15 de agosto"),
    (1, 6, 2023, 5, 0, 0, 0, "Pasado y sin repetir"),
    (20, 2, 2024, 99, 0, 0, 0, "Futuro y sin repetir"),
    (5, 3, 2024, 0, 1, 0, 0, "Intervalo cero: no se repite"),
    (1, 1, 2024, 0, 1, 1, 0,
     "Texto; con comas, barra \\ y un salto\r\nde línea, largo de verdad: ñandúes, cigüeñas y más ñandúes"),
]
ILEGIBLE = (1, 13, 2024, 0, 0, 0, 0, "Mes trece")


def escribe(fichero, avisos, *opciones):
    """The notices into the data file through the core's own record writer."""
    lineas = [f"{a}-{m}-{d} {ant} {rep} {r} {u} {texto}" for d, m, a, ant, rep, r, u, texto in avisos]
    subprocess.run([ESCRITOR, *opciones, fichero, *lineas], check=True)


def fallo(texto):
    print("FALLO:", texto)
    sys.exit(1)


def lista(*argumentos):
    return subprocess.run([LISTA, *argumentos], capture_output=True)


def filas(fichero, dia):
    """The rows as the program judges them on dia: [(date, state)] in store order."""
    salida = lista("--hoy", dia.isoformat(), fichero)
    if salida.returncode != 0:
        fallo(f"ostrel-lista --hoy {dia}: {salida.stderr.decode()}")
    resultado = []
    for linea in salida.stdout.decode().splitlines()[:-1]:
        campos = linea.split("\t")
        d, m, a = map(int, campos[1].split("/"))
        resultado.append((datetime.date(a, m, d), campos[5]))
    return resultado


def calendario(fichero, dia):
    salida = lista("--ics", "--hoy", dia.isoformat(), fichero)
    if salida.returncode != 0:
        fallo(f"ostrel-lista --ics: {salida.returncode} {salida.stderr.decode()}")
    return salida.stdout


with tempfile.TemporaryDirectory() as carpeta:
    fichero = os.path.join(carpeta, "Ostrel.DAT")
    escribe(fichero, AVISOS)
    antes = open(fichero, "rb").read()

    crudo = calendario(fichero, HOY)
    lineas = crudo.split(b"\r\n")
    if lineas[-1] != b"" or any(b"\n" in l or b"\r" in l for l in lineas):
        fallo("las líneas no acaban todas en CR LF")
    if max(len(l) for l in lineas) > 75:
        fallo("una línea pasa de 75 octetos")
    if not any(l.startswith(b" ") for l in lineas):
        fallo("el texto largo no se plegó")
    cal = icalendar.Calendar.from_ical(crudo)
    eventos = [c for c in cal.walk("VEVENT")]
    if len(eventos) != len(AVISOS):
        fallo(f"{len(eventos)} eventos para {len(AVISOS)} avisos")
    uids = [str(e["UID"]) for e in eventos]
    if len(set(uids)) != len(uids):
        fallo("UID repetidos")

    # What the program shows on each day of the two years.
    dias = [HOY + datetime.timedelta(n) for n in range(DIAS)]
    juicio = {dia: filas(fichero, dia) for dia in dias}
    fin = dias[-1]

    for i, (aviso, evento) in enumerate(zip(AVISOS, eventos)):
        nombre = f"aviso {i + 1} ({aviso[7][:30]})"
        if str(evento["SUMMARY"]) != aviso[7].replace("\r\n", "\n"):
            fallo(f"{nombre}: SUMMARY vuelve como {str(evento['SUMMARY'])!r}")
        inicio = evento["DTSTART"].dt
        if isinstance(inicio, datetime.datetime) or evento["DTSTART"].params.get("VALUE") != "DATE":
            fallo(f"{nombre}: DTSTART no es de día entero")
        if "RRULE" in evento:
            regla = evento["RRULE"].to_ical().decode()
            serie = rrule.rrulestr(regla, dtstart=datetime.datetime.combine(inicio, datetime.time()))
            ocurrencias = {o.date() for o in serie.between(
                datetime.datetime.combine(HOY, datetime.time()),
                datetime.datetime.combine(fin, datetime.time()), inc=True)}
        else:
            ocurrencias = {inicio} if HOY <= inicio <= fin else set()
        if aviso[4] and aviso[5] > 0:
            programa = {juicio[d][i][0] for d in dias if juicio[d][i][0] <= fin}
        else:  # no real repetition: the date never moves
            programa = {juicio[d][i][0] for d in dias} & set(dias)
            if {juicio[d][i][0] for d in dias} != {inicio}:
                fallo(f"{nombre}: DTSTART {inicio} no es su fecha")
        if ocurrencias != programa:
            fallo(f"{nombre}: {regla if 'RRULE' in evento else 'sin RRULE'}\n"
                  f"  solo en el calendario: {sorted(ocurrencias - programa)[:6]}\n"
                  f"  solo en el programa:   {sorted(programa - ocurrencias)[:6]}")

        # The alarm: the first day the program shows the notice inside its window.
        alarmas = evento.walk("VALARM")
        antelacion = aviso[3]
        if antelacion == 0:
            if alarmas:
                fallo(f"{nombre}: alarma sin antelación")
            if any(juicio[d][i][1] == "en-limite" for d in dias):
                fallo(f"{nombre}: sin antelación y en su plazo")
            continue
        if len(alarmas) != 1:
            fallo(f"{nombre}: {len(alarmas)} alarmas")
        adelanto = -alarmas[0]["TRIGGER"].dt
        for o in ocurrencias:
            primero = o - adelanto
            plazo = {d for d in dias if juicio[d][i][1] == "en-limite" and juicio[d][i][0] == o}
            esperado = {primero + datetime.timedelta(n) for n in range((o - primero).days + 1)}
            if plazo != esperado & set(dias):
                fallo(f"{nombre}: la alarma del {o} suena el {primero}, pero el programa lo da "
                      f"en su plazo los días {sorted(plazo)[:3]}...")

    # Past one-off notices keep their date; the data file is never written.
    if open(fichero, "rb").read() != antes:
        fallo("el fichero de datos cambió")
    # The same notices exported later, after their dates rolled, are the same events.
    mas_tarde = icalendar.Calendar.from_ical(calendario(fichero, HOY + datetime.timedelta(400)))
    if [str(e["UID"]) for e in mas_tarde.walk("VEVENT")] != uids:
        fallo("los UID cambian al avanzar las fechas")

    # A date that cannot be read is left out, and said, naming the file and the notice.
    escribe(fichero, [ILEGIBLE], "--anade")
    salida = lista("--ics", "--hoy", HOY.isoformat(), fichero)
    if salida.returncode != 1 or b"el aviso 16" not in salida.stderr or fichero.encode() not in salida.stderr:
        fallo(f"fecha ilegible: {salida.returncode} {salida.stderr!r}")
    if len(icalendar.Calendar.from_ical(salida.stdout).walk("VEVENT")) != len(AVISOS):
        fallo("con una fecha ilegible, faltan los demás eventos")

print("ok")
