#!/usr/bin/env python3
"""Writes the fuzzer's seeds into fuzz/semillas: two bytes that pick the day, then a data file.

Large files on purpose (a full list of 150, one over, whole records with a tail), and records
that the program never writes (text length over 100, day 0, month 13, unit 9, year 65535...),
so that the fuzzer starts where the faults are rather than growing a few bytes at a time.
Run it again only to change the seeds; its output is kept in the repository.
"""
import os
import struct

carpeta = os.path.join(os.path.dirname(os.path.abspath(__file__)), "semillas")


def registro(dia, mes, ano, antelacion=0, repetir=0, repeticion=0, unidad=0, texto=b"",
             largo=None, relleno=0):
    cuerpo = texto[:100]
    largo = len(cuerpo) if largo is None else largo
    bytes_ = struct.pack("<HHHBBBB", dia, mes, ano, antelacion, repetir, repeticion, unidad)
    bytes_ += bytes([largo]) + cuerpo + bytes([relleno]) * (100 - len(cuerpo))
    bytes_ += bytes([relleno]) * 151
    assert len(bytes_) == 262
    return bytes_


def normales(n):
    salida = b""
    for i in range(n):
        salida += registro(1 + i % 28, 1 + i % 12, 2000 + i % 51, i % 100, i % 2, 1 + i % 99,
                           i % 4, ("Aviso %d ñ" % i).encode("cp1252"), relleno=i % 256)
    return salida


raros = b"".join([
    registro(0, 1, 2024, texto=b"dia cero"),
    registro(31, 13, 2024, texto=b"mes trece"),
    registro(29, 2, 2023, texto=b"29 de febrero de un ano comun"),
    registro(31, 4, 2024, 1, 1, 1, 2, b"31 de abril, mensual"),
    registro(31, 1, 2024, 5, 1, 1, 2, b"fin de mes, mensual"),
    registro(29, 2, 2024, 0, 1, 1, 3, b"bisiesto, anual"),
    registro(1, 1, 65535, 255, 1, 99, 3, b"el ultimo ano"),
    registro(1, 1, 0, 0, 1, 0, 0, b"ano cero, cada 0 dias"),
    registro(15, 6, 2020, 10, 7, 3, 9, b"unidad 9"),
    registro(15, 6, 2020, texto=b"x" * 100, largo=255),
    registro(65535, 65535, 65535, 255, 255, 255, 255, b"\xff" * 100, largo=101, relleno=255),
])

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
