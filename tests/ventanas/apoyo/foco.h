#pragma once
// Whether the controls of a window show where the keyboard focus is.

#include <QWidget>
#include <string>
#include <vector>

namespace prueba {

// The controls of a window that Tab reaches, in tab order (a combo box's own edit is part of
// the combo box).
std::vector<QWidget*> CadenaDeFoco(QWidget& ventana);

// Walks the active window once round with the Tab key, as a person does (styles mark the focus
// only when it came from the keyboard). Returns the names of the controls that show no clear
// change (a few pixels of a plainly different colour) between having the focus and once Tab has
// moved on from them.
std::vector<std::string> SinMarcaDeFoco(QWidget& ventana);

}  // namespace prueba
