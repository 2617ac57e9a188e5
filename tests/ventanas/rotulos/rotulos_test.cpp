// Every text a window shows fits the control that shows it, in the font the program really
// draws with: labels, buttons, the check box, the grid's header and cells, the lists, the
// number fields, the menu.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <string>
#include <vector>

#include "apoyo_ventana.h"
#include "avisos/textos.h"
#include "controles.h"
#include "ventanas/comun/fuente_ventanas.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/dialogo/frm_avisos.h"
#include "ventanas/principal/frm_sobre_el_programa.h"
#include "ventanas/principal/rejilla_avisos.h"

namespace prueba {
namespace {

using ostrel::QTexto;
using ostrel::Utf8;

struct TSitio {
  std::string quien;
  QString texto;
  int ancho;  // of the text as drawn
  int hueco;  // the room the control gives it
};

int Ancho(const QWidget& control, const QString& texto, bool negrita = false) {
  QFont letra = control.font();
  letra.setBold(negrita);
  return QFontMetrics(letra).horizontalAdvance(QString(texto).remove(QLatin1Char('&')));
}

std::string Nombre(const QWidget& control) { return control.objectName().toStdString(); }

// What each kind of control gives its text.
void Mide(QWidget& ventana, std::vector<TSitio>& sitios) {
  for (QLabel* etiqueta : ventana.findChildren<QLabel*>()) {
    if (!etiqueta->isVisibleTo(&ventana)) continue;
    const int hueco =
        etiqueta->contentsRect().width() - 2 * etiqueta->margin() - qMax(etiqueta->indent(), 0);
    sitios.push_back(
        {Nombre(*etiqueta), etiqueta->text(), Ancho(*etiqueta, etiqueta->text()), hueco});
  }
  for (QAbstractButton* boton : ventana.findChildren<QAbstractButton*>()) {
    if (boton->text().isEmpty() || !boton->isVisibleTo(&ventana)) continue;
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    opcion.text = boton->text();
    const bool casilla = qobject_cast<QCheckBox*>(boton) != nullptr;
    const QRect dentro = boton->style()->subElementRect(
        casilla ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &opcion, boton);
    sitios.push_back({Nombre(*boton), boton->text(), Ancho(*boton, boton->text()),
                      dentro.intersected(boton->rect()).width()});
  }
  for (QComboBox* lista : ventana.findChildren<QComboBox*>()) {
    QStyleOptionComboBox opcion;
    opcion.initFrom(lista);
    opcion.editable = lista->isEditable();
    const QRect campo = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion,
                                                       QStyle::SC_ComboBoxEditField, lista);
    for (int i = 0; i < lista->count(); ++i)
      sitios.push_back({Nombre(*lista), lista->itemText(i), Ancho(*lista, lista->itemText(i)),
                        campo.width() - 4});  // the edit field's own margins
  }
  for (QListWidget* lista : ventana.findChildren<QListWidget*>()) {
    const int margen = lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista);
    for (int i = 0; i < lista->count(); ++i)
      sitios.push_back({Nombre(*lista), lista->item(i)->text(),
                        Ancho(*lista, lista->item(i)->text()),
                        lista->viewport()->width() - 2 * (margen + 1)});
  }
}

void CompruebaQueCaben(const std::vector<TSitio>& sitios) {
  ASSERT_FALSE(sitios.empty());
  for (const TSitio& sitio : sitios)
    EXPECT_LE(sitio.ancho, sitio.hueco) << sitio.quien << ": \"" << Utf8(sitio.texto) << "\" needs "
                                        << sitio.ancho << " px, has " << sitio.hueco;
}

class Rotulos : public TPruebaVentana {};

TEST_F(Rotulos, TheProgramDrawsWithTheWindowsFont) {
  EXPECT_EQ(QFontInfo(ostrel::FuenteVentanas()).family().toStdString(), "MS Sans Serif")
      << "the windows' font file was not found (Debian: fonts-wine)";
}

TEST_F(Rotulos, MainWindowCaptionsHeaderAndCellsFit) {
  TCarpetaDatos carpeta;
  // The widest texts each column can hold.
  carpeta.Escribe({Aviso(28, 12, 2050, 99, true, 99, 1, "x"),
                   Aviso(28, 12, 2050, 88, false, 0, 0, "x"),
                   Aviso(20, 3, 2024, 5, true, 88, 1, "due")});
  auto ventana = Abre(carpeta);
  Muestra(*ventana, true);
  std::vector<TSitio> sitios;
  Mide(*ventana, sitios);
  auto* total = ventana->findChild<QLabel*>(QStringLiteral("lblTotalAvisos"));
  ASSERT_NE(total, nullptr);
  const QString mayor = QTexto(ostrel::TextoTotal(ostrel::MaxAvisos));
  sitios.push_back(
      {"lblTotalAvisos (150)", mayor, Ancho(*total, mayor), total->contentsRect().width()});

  auto* rejilla = ventana->findChild<QTableView*>(QStringLiteral("gridAvisos"));
  ASSERT_NE(rejilla, nullptr);
  QHeaderView* cabecera = rejilla->horizontalHeader();
  QAbstractItemModel* modelo = rejilla->model();
  for (int col = 0; col < modelo->columnCount(); ++col) {
    // Text starts 3 px into the cell; a one-pixel line closes it on the right.
    const int hueco = cabecera->sectionSize(col) - 1 - 3;
    const QString titulo = modelo->headerData(col, Qt::Horizontal).toString();
    sitios.push_back({"header " + std::to_string(col), titulo, Ancho(*rejilla, titulo), hueco});
    if (col == modelo->columnCount() - 1) continue;  // the notice's own text may run on
    for (int fila = 0; fila < modelo->rowCount(); ++fila) {
      const QString texto = modelo->index(fila, col).data().toString();
      sitios.push_back({"cell " + std::to_string(col), texto, Ancho(*rejilla, texto, true), hueco});
    }
  }
  CompruebaQueCaben(sitios);

  auto* menu = ventana->findChild<QMenu*>(QStringLiteral("PopupMenu"));
  ASSERT_NE(menu, nullptr);
  menu->ensurePolished();
  for (QAction* accion : menu->actions()) {
    const QString texto = QString(accion->text()).remove(QLatin1Char('&'));
    EXPECT_LE(QFontMetrics(menu->font()).horizontalAdvance(texto),
              menu->actionGeometry(accion).width())
        << Utf8(texto);
  }
}

// The windows' face is a bitmap one without a bold strike: due rows must still be bold.
TEST_F(Rotulos, DueRowsAreBoldInTheWindowsFont) {
  TCarpetaDatos carpeta;
  carpeta.Escribe({Aviso(20, 3, 2024, 5, false, 0, 0, "Mismo texto"),
                   Aviso(1, 9, 2024, 5, false, 0, 0, "Mismo texto")});
  auto ventana = Abre(carpeta);
  Muestra(*ventana, true);
  auto* rejilla = Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos");
  rejilla->clearFocus();
  const QImage imagen = Captura(*ventana);
  for (int col : {1, 3}) {
    const int negrita = Tinta(imagen, rejilla->RectanguloCelda(col, 1), Qt::red);
    const int regular = Tinta(imagen, rejilla->RectanguloCelda(col, 2), Qt::black);
    EXPECT_GT(regular, 0);
    EXPECT_GT(negrita * 10, regular * 12) << "column " << col;
  }
}

TEST_F(Rotulos, DialogCaptionsAndEntriesFit) {
  ostrel::TfrmAvisos dialogo([] { return Hoy; }, nullptr);
  dialogo.show();
  std::vector<TSitio> sitios;
  Mide(dialogo, sitios);
  const std::pair<const char*, QString> numeros[] = {
      {"editAno", QStringLiteral("2050")},
      {"editDias", QStringLiteral("99")},
      {"editRepeticion", QStringLiteral("99")},
  };
  for (const auto& [nombre, mayor] : numeros) {
    auto* campo = dialogo.findChild<QLineEdit*>(QLatin1String(nombre));
    ASSERT_NE(campo, nullptr) << nombre;
    // The frame, Qt's two-pixel margins and the arrows' room.
    const int marco = campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, campo);
    const QMargins margenes = campo->textMargins();
    const int hueco = campo->width() - 2 * marco - 4 - margenes.left() - margenes.right();
    sitios.push_back({nombre, mayor, Ancho(*campo, mayor), hueco});
  }
  CompruebaQueCaben(sitios);
  dialogo.close();
}

TEST_F(Rotulos, AboutBoxCaptionFits) {
  ostrel::TfrmSobreElPrograma caja(nullptr);
  caja.show();
  std::vector<TSitio> sitios;
  Mide(caja, sitios);
  CompruebaQueCaben(sitios);
  caja.close();
}

}  // namespace
}  // namespace prueba
