#!/usr/bin/env python3
"""One line for a test run, from the JUnit file ctest writes (--output-junit FILE).

Prints "118 tests", or "2 of 118 tests failed: A; B", with ", 5 skipped" when some did not
run by choice. A test ctest did not run for want of what it needs (a missing file, a failed
fixture) is failed, as ctest counts it, and named with "(not run)".
Usage: resumen_pruebas.py FILE [NAMES]   (NAMES: how many failed tests to name, default 5)
"""
import sys
import xml.etree.ElementTree as ET

# What ctest gives as a chosen skip; any other "notrun" means the test could not start.
SALTOS = ("SKIP_RETURN_CODE", "SKIP_REGULAR_EXPRESSION")


def resumen(fichero, nombres=5):
    casos = ET.parse(fichero).getroot().iter("testcase")
    total = 0
    saltadas = 0
    fallidas = []
    for caso in casos:
        estado = caso.get("status")
        if estado == "disabled":
            saltadas += 1
            continue
        total += 1
        if estado == "fail":
            fallidas.append(caso.get("name"))
        elif estado == "notrun":
            motivo = caso.find("skipped")
            mensaje = motivo.get("message", "") if motivo is not None else ""
            if mensaje.startswith(SALTOS):
                saltadas += 1
            else:
                fallidas.append(caso.get("name") + " (not run)")
    if fallidas:
        linea = f"{len(fallidas)} of {total} tests failed: " + "; ".join(fallidas[:nombres])
        if len(fallidas) > nombres:
            linea += f"; and {len(fallidas) - nombres} more"
    else:
        linea = f"{total} tests"
    if saltadas:
        linea += f", {saltadas} skipped"
    return linea


if __name__ == "__main__":
    print(resumen(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5))
