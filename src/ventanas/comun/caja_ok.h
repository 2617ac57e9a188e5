#pragma once
// A message box with one "OK" button, which Enter and Esc press too, under the title "Ostrel".

#include <QMessageBox>
#include <string_view>

namespace ostrel {

// `texto` is UTF-8 with carriage-return line breaks; `propietario` null: VentanaDeLaCaja().
// Returns when the user has closed the box.
void MuestraCajaOk(QMessageBox::Icon icono, std::string_view texto, QWidget* propietario);

}  // namespace ostrel
