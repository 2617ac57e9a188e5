#!/usr/bin/env python3
"""Writes the fuzzer's seeds into fuzz/semillas: two bytes that pick the day, then a data file.

Large files on purpose (a full list of 150, one over, whole records with a tail), and records
that the program never writes (text length over 100, day 0, month 13, unit 9, year 65535...),
so that the fuzzer starts where the faults are rather than growing a few bytes at a time.
The records are the core's own, written by tests/apoyo/escribe_avisos.
Run it again only to change the seeds; its output is kept in the repository.

Usage: genera_semillas.py [escribe_avisos]   (default: build/ostrel/tests/apoyo/escribe_avisos)
"""
import os
import struct
import subprocess
import sys
import tempfile

fuzz = os.path.dirname(os.path.abspath(__file__))
carpeta = os.path.join(fuzz, "semillas")
escritor = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    fuzz, "..", "build", "ostrel", "tests", "apoyo", "escribe_avisos")


def registros(*avisos):
    """The records of the notices, each "AAAA-MM-DD ANTELACION REPETIR INTERVALO UNIDAD ..."."""
    with tempfile.TemporaryDirectory() as temporal:
        fichero = os.path.join(temporal, "avisos")
        subprocess.run([escritor, fichero, *avisos], check=True)
        with open(fichero, "rb") as leido:
            return leido.read()


def normales(n):
    return registros(*(f"{2000 + i % 51}-{1 + i % 12}-{1 + i % 28} {i % 100} {i % 2} "
                       f"{1 + i % 99} {i % 4} relleno={i % 256} Aviso {i} ñ" for i in range(n)))


raros = registros(
    "2024-1-0 0 0 0 0 dia cero",
    "2024-13-31 0 0 0 0 mes trece",
    "2023-2-29 0 0 0 0 29 de febrero de un ano comun",
    "2024-4-31 1 1 1 2 31 de abril, mensual",
    "2024-1-31 5 1 1 2 fin de mes, mensual",
    "2024-2-29 0 1 1 3 bisiesto, anual",
    "65535-1-1 255 1 99 3 el ultimo ano",
    "0-1-1 0 1 0 0 ano cero, cada 0 dias",
    "2020-6-15 10 7 3 9 unidad 9",
    "2020-6-15 0 0 0 0 largo=255 " + "x" * 100,
    "65535-65535-65535 255 255 255 255 largo=101 relleno=255 " + "ÿ" * 100,
)

semillas = {
    "vacio": b"",
    "ciento-cincuenta": normales(150),
    "ciento-cincuenta-y-resto": normales(150) + b"\x07" * 261,
    "ciento-cincuenta-y-uno": normales(151),
    "raros": raros,
    "raros-llenos": (raros * 14)[:150 * 262],
    "medio-registro": normales(1) + b"\x01" * 131,
}
for nombre, datos in semillas.items():
    with open(os.path.join(carpeta, nombre), "wb") as salida:
        salida.write(struct.pack(">H", 20000 + len(datos) % 9000) + datos)
