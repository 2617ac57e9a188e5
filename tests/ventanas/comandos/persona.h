#pragma once
// A person working through a chain of boxes: each answer is armed before the step that
// opens its box, and runs from inside that box's own event loop.

#include <QString>
#include <QWidget>
#include <functional>

class QMenu;

namespace prueba {

// As soon as a modal window other than `salvo` is active, `respuesta` gets it. Does not block.
void AlAbrirseModal(std::function<void(QWidget*)> respuesta, QWidget* salvo = nullptr);

// As soon as a popup menu is up, `respuesta` gets it. Does not block.
void AlAbrirseMenu(std::function<void(QMenu*)> respuesta);

// Clicks the menu entry whose text, without "&", is `texto`.
void EligeEnMenu(QMenu* menu, const QString& texto);

// Selects all the text of a field and types `texto` over it, key by key.
void Teclea(QWidget* campo, const QString& texto);

// Types `texto` key by key into the widget, accented letters included.
void Escribe(QWidget* campo, const QString& texto);

}  // namespace prueba
