// The plain-table reference: the least Qt program that shows the same 150 x 4 texts, read from
// the same data file, in a QTableWidget with Qt's defaults, ending at its first frame.

#include <QApplication>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <filesystem>
#include <string_view>

#include "avisos/anade_fila.h"
#include "avisos/fecha.h"
#include "avisos/obj_avisos.h"
#include "avisos/ruta_datos.h"
#include "avisos/textos.h"
#include "primer_fotograma.h"

namespace {

QString Texto(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  QWidget ventana;
  ventana.setWindowTitle(QStringLiteral("Ostrel"));
  ventana.setFixedSize(742, 473);
  QTableWidget tabla(&ventana);
  tabla.setGeometry(5, 35, 729, 401);

  // The store has to be set to its capacity before it loads. Qt gives the program's path only once
  // the application object above exists.
  ostrel::TObjAvisos avisos;
  avisos.Inicializa(ostrel::MaxAvisos);
  avisos.Carga(ostrel::RutaJuntoAlPrograma(
      std::filesystem::path(QApplication::applicationFilePath().toStdU16String())));
  ostrel::TRejilla rejilla;
  // Rolls the stored notices forward in memory only, as nothing here saves them. The returned
  // numbers of rows with unreadable dates are dropped, since those rows are shown like the rest.
  ostrel::ConstruyeFilas(avisos, rejilla, ostrel::HoyLocal());

  tabla.setColumnCount(ostrel::TRejilla::ColCount);
  QStringList cabeceras;
  for (const std::string_view cabecera : ostrel::CabecerasRejilla)
    cabeceras << QString::fromUtf8(cabecera.data(), static_cast<qsizetype>(cabecera.size()));
  // The columns must exist by now: Qt sets labels only on columns the table already has.
  tabla.setHorizontalHeaderLabels(cabeceras);
  // Row 0 of the grid is its heading, so 150 notices make 151 grid rows but 150 table rows.
  tabla.setRowCount(rejilla.RowCount() - 1);
  // Grid row 1 lands in table row 0. The table takes ownership of each item.
  for (int fila = 1; fila < rejilla.RowCount(); ++fila)
    for (int col = 0; col < ostrel::TRejilla::ColCount; ++col)
      tabla.setItem(fila - 1, col, new QTableWidgetItem(Texto(rejilla.Texto(col, fila))));

  SalAlPrimerFotograma(ventana);
  ventana.show();
  return QApplication::exec();
}
