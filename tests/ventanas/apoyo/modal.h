#pragma once
// Answering modal boxes the way a person would: wait until the box is up and active, then
// press its keys or click its buttons with real events.

#include <QMenu>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace prueba {

// Runs `accion`, which opens a modal window and blocks in it. As soon as a new modal window
// is active, `respuesta` gets it and must close it with real input. Fails the current test if
// no modal window shows up within a few seconds (and then closes whatever is open).
void ConModal(const std::function<void()>& accion, const std::function<void(QWidget*)>& respuesta);

// For a response that itself opens a modal window (an error box over a dialog): waits for
// the next modal window other than `actual`, answers it, and returns when it has closed.
void EsperaModalSobre(QWidget* actual, const std::function<void(QWidget*)>& respuesta);

// Shown and exposed by its window system: only then may a test answer it.
bool EnPantalla(const QWidget* ventana);

// The text shown by a message box (line breaks as "\n").
QString TextoDeCaja(QWidget* caja);

// Runs `accion` and answers every modal window that shows up meanwhile with `respuesta`
// (by default the Esc key). Returns how many there were.
int ModalesDurante(const std::function<void()>& accion,
                   const std::function<void(QWidget*)>& respuesta = {});

// Runs `accion` and presses "OK" on every message box that shows up meanwhile. Returns their
// texts, in order.
QStringList CajasDurante(const std::function<void()>& accion);

// Runs `accion`, which opens a popup menu and blocks in it; `respuesta` gets the menu as soon
// as it is up and must close it with real input. Fails the test if no menu shows up.
void ConMenu(const std::function<void()>& accion, const std::function<void(QMenu*)>& respuesta);

// Clicks the standard button `boton` of a message box.
void PulsaBotonEstandar(QWidget* caja, QMessageBox::StandardButton boton);

// Clicks the button of `ventana` whose text, without "&", is `texto`.
void PulsaBoton(QWidget* ventana, const QString& texto);

// A key press and release on the widget that has the focus in `ventana`.
void PulsaTecla(QWidget* ventana, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

}  // namespace prueba
