#!/usr/bin/env python3
"""What a screen reader finds of the real Ostrel, read through a real AT-SPI client (pyatspi)
over an accessibility bus of the test's own: the main window is a frame, and the open context
menu, with its items, is in the application's tree.

Usage: accesible_test.py OSTREL_BINARY FAKETIME_LIBRARY
Everything it starts (Xvfb, a session bus, the accessibility bus launcher, the program) runs on
private addresses in a temporary folder and ends, by its id, when the test does."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

PLAZO = 30  # seconds for each wait

procesos = []

BUS_CONF = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%s</listen>
  <servicedir>%s</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def falla(texto):
    print("FAILED: " + texto, file=sys.stderr)
    sys.exit(1)


def espera(que, condicion, plazo=PLAZO):
    limite = time.monotonic() + plazo
    while True:
        valor = condicion()
        if valor:
            return valor
        if time.monotonic() > limite:
            falla("no " + que + " within %d s" % plazo)
        time.sleep(0.1)


def lanza(orden, **opciones):
    proceso = subprocess.Popen(orden, **opciones)
    procesos.append(proceso)
    return proceso


def lee_linea(proceso, que):
    linea = proceso.stdout.readline().strip()
    if not linea:
        falla(que + " said nothing")
    return linea


def registro(dia, mes, ano, antelacion, texto):
    codificado = texto.encode("cp1252")
    return (struct.pack("<HHHBBBB", dia, mes, ano, antelacion, 0, 0, 0) +
            bytes([len(codificado)]) + codificado.ljust(100, b"\0") + bytes(151))


def main():
    programa, faketime = sys.argv[1], sys.argv[2]
    carpeta = tempfile.mkdtemp(prefix="ostrel-atspi-")
    try:
        prueba(carpeta, programa, faketime)
    finally:
        for proceso in reversed(procesos):
            if proceso.poll() is None:
                proceso.terminate()
                try:
                    proceso.wait(10)
                except subprocess.TimeoutExpired:
                    proceso.kill()
                    proceso.wait()
        shutil.rmtree(carpeta, ignore_errors=True)


def prueba(carpeta, programa, faketime):
    casa = os.path.join(carpeta, "casa")
    for sub in ("", "/ejecucion"):
        os.makedirs(casa + sub, mode=0o700)
    base = {
        "PATH": "/usr/bin:/bin", "HOME": casa, "LANG": "C.UTF-8", "TZ": "UTC",
        "XDG_RUNTIME_DIR": casa + "/ejecucion", "XDG_CONFIG_HOME": casa + "/config",
        "XDG_DATA_HOME": casa + "/datos", "XDG_CACHE_HOME": casa + "/cache",
    }
    xvfb = lanza(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                 stdout=subprocess.PIPE, text=True, env=base)
    base["DISPLAY"] = ":" + lee_linea(xvfb, "Xvfb")
    # A session bus that starts nothing by itself: no notification server of the machine's.
    os.makedirs(os.path.join(carpeta, "servicios"))
    with open(os.path.join(carpeta, "bus.conf"), "w") as conf:
        conf.write(BUS_CONF % (os.path.join(carpeta, "bus"), os.path.join(carpeta, "servicios")))
    bus = lanza(["dbus-daemon", "--config-file=" + os.path.join(carpeta, "bus.conf"),
                 "--nofork", "--print-address=1"],
                stdout=subprocess.PIPE, text=True, env=base)
    base["DBUS_SESSION_BUS_ADDRESS"] = lee_linea(bus, "dbus-daemon")
    # The launcher starts the accessibility bus and its registry, and says where it is on the
    # session bus (org.a11y.Bus), where pyatspi and the program's bridge look for it.
    lanza(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=base)
    # A sanitizer build's program needs the options the test was given.
    sanitizadores = {k: v for k, v in os.environ.items() if k in ("ASAN_OPTIONS", "LSAN_OPTIONS")}
    os.environ.clear()
    os.environ.update(base)

    dir_programa = os.path.join(carpeta, "programa")
    os.makedirs(dir_programa)
    shutil.copy(programa, os.path.join(dir_programa, "Ostrel"))
    with open(os.path.join(dir_programa, "Ostrel.DAT"), "wb") as datos:
        datos.write(registro(1, 6, 2027, 3, "Renovar el seguro"))
    entorno = dict(base, QT_QPA_PLATFORM="xcb", QT_XCB_GL_INTEGRATION="none",
                   QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LD_PRELOAD=faketime, FAKETIME="@2027-03-20 10:00:00",
                   FAKETIME_DONT_FAKE_MONOTONIC="1", PULSE_SERVER="unix:/nonexistent",
                   **sanitizadores)
    ostrel = lanza([os.path.join(dir_programa, "Ostrel")], env=entorno,
                   stdout=open(os.path.join(carpeta, "programa.log"), "w"),
                   stderr=subprocess.STDOUT)

    fallos = []
    import pyatspi  # only now: it connects to the bus of the environment it starts in

    def aplicacion():
        if ostrel.poll() is not None:
            falla("Ostrel ended with status %d" % ostrel.returncode)
        escritorio = pyatspi.Registry.getDesktop(0)
        for i in range(escritorio.childCount):
            app = escritorio.getChildAtIndex(i)
            if app is not None and app.get_process_id() == ostrel.pid:
                return app
        return None

    app = espera("Ostrel on the accessibility bus", aplicacion)

    def ventana_principal():
        for i in range(app.childCount):
            hijo = app.getChildAtIndex(i)
            if hijo is not None and hijo.name.startswith('Programa: "Ostrel"'):
                return hijo
        return None

    ventana = espera("main window in the application's tree", ventana_principal)
    rol = ventana.getRoleName()
    if rol != "frame":
        print("FAILED: the main window's role is %r, not 'frame'" % rol, file=sys.stderr)
        fallos.append(rol)

    # The context menu, opened as a user does: a right click on the grid's first row.
    rejilla = espera("grid", lambda: pyatspi.findDescendant(
        ventana, lambda o: o.getRole() == pyatspi.ROLE_TABLE))
    x, y, ancho, alto = rejilla.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    punto = (x + ancho // 3, y + 25)
    subprocess.run(["xdotool", "mousemove", str(punto[0]), str(punto[1]), "click", "3"],
                   env=base, check=True)

    def menu_abierto():
        for i in range(app.childCount):
            hijo = app.getChildAtIndex(i)
            if hijo is not None and hijo.getRole() in (pyatspi.ROLE_MENU,
                                                       pyatspi.ROLE_POPUP_MENU):
                if hijo.getState().contains(pyatspi.STATE_SHOWING):
                    return hijo
        return None

    menu = espera("open context menu among the application's children", menu_abierto, 15)
    elementos = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
    for esperado in ("Insertar", "Modificar", "Borrar"):
        if esperado not in elementos:
            falla("the menu's items are %r: no %r" % (elementos, esperado))
    if menu.parent is None or menu.parent.get_process_id() != ostrel.pid:
        falla("the menu's parent is not in the application")
    if fallos:
        sys.exit(1)
    print("ok: main window %r, menu items %r" % (rol, elementos))


if __name__ == "__main__":
    main()
