// The yardstick: a bare Qt window of the same size, built the same way, ending at its first frame.

#include <QApplication>
#include <QWidget>

#include "primer_fotograma.h"

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  QWidget ventana;
  ventana.setWindowTitle(QStringLiteral("Ostrel"));
  ventana.setFixedSize(742, 473);
  SalAlPrimerFotograma(ventana);
  ventana.show();
  return QApplication::exec();
}
