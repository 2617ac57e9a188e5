#pragma once
// Forms keep their controls to themselves: tests find them by name, as a person finds them
// by what they see.

#include <QObject>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace prueba {

// The control called `nombre` inside `forma`; a form without it ends the test run at once.
template <class T>
T* Control(const QObject& forma, const char* nombre) {
  T* control = forma.findChild<T*>(QString::fromLatin1(nombre));
  if (!control) {
    std::fprintf(stderr, "no control named %s of that kind in %s\n", nombre,
                 forma.objectName().toLocal8Bit().constData());
    std::abort();
  }
  return control;
}

}  // namespace prueba
