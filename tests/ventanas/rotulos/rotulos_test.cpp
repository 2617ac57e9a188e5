// Every text a window shows fits the control that shows it, in the font the program really
// draws with: labels, buttons, the check box, the grid's header and cells, the lists, the
// number fields, the menu. At whatever scale the suite runs: its glyphs grow with the window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "apoyo_ventana.h"
#include "avisos/textos.h"
#include "controles.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/dialogo/frm_avisos.h"
#include "ventanas/fuentes/fuente_ventanas.h"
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

qreal Escala() { return qGuiApp->devicePixelRatio(); }

// A rectangle in design pixels, in device pixels of an image drawn at the scale.
QRect EnDispositivo(const QRect& zona, qreal escala) {
  return QRectF(zona.topLeft() * escala, zona.size() * escala).toAlignedRect();
}

// Where the suite is run at a scale (OSTREL_ESCALA_ESPERADA), the windows are drawn at it:
// a way of setting it that did not reach Qt would leave every other case at 1.
TEST_F(Rotulos, TheWindowsAreDrawnAtTheDesktopsScale) {
  const QByteArray esperada = qgetenv("OSTREL_ESCALA_ESPERADA");
  if (esperada.isEmpty()) GTEST_SKIP() << "no scale asked for";
  TCarpetaDatos carpeta;
  auto ventana = Abre(carpeta);
  Muestra(*ventana);
  EXPECT_DOUBLE_EQ(ventana->devicePixelRatioF(), esperada.toDouble());
  EXPECT_DOUBLE_EQ(Escala(), esperada.toDouble());
}

TEST_F(Rotulos, TheProgramDrawsWithTheWindowsFont) {
  // The bitmap face where its strike is drawn for; the vector face wherever glyphs must grow.
  const char* esperada = qFuzzyCompare(Escala(), 1.0) ? "MS Sans Serif" : "Tahoma";
  EXPECT_EQ(QFontInfo(ostrel::FuenteVentanas()).family().toStdString(), esperada)
      << "at scale " << Escala() << "; the face's file was not found (Debian: fonts-wine)";
}

// The ink of a text: its height, its width, and how many of the columns across it are empty.
struct TTinta {
  int Alto = 0;
  int Ancho = 0;
  double Huecos = 0;
};

TTinta MideTinta(const QImage& imagen) {
  int arriba = imagen.height(), abajo = -1, izquierda = imagen.width(), derecha = -1;
  std::vector<bool> columnas(static_cast<std::size_t>(imagen.width()), false);
  for (int y = 0; y < imagen.height(); ++y)
    for (int x = 0; x < imagen.width(); ++x)
      if (qGray(imagen.pixel(x, y)) < 100) {
        arriba = qMin(arriba, y), abajo = qMax(abajo, y);
        izquierda = qMin(izquierda, x), derecha = qMax(derecha, x);
        columnas[static_cast<std::size_t>(x)] = true;
      }
  if (abajo < 0) return {};
  int vacias = 0;
  for (int x = izquierda; x <= derecha; ++x)
    vacias += columnas[static_cast<std::size_t>(x)] ? 0 : 1;
  return {abajo - arriba + 1, derecha - izquierda + 1,
          static_cast<double>(vacias) / (derecha - izquierda + 1)};
}

// The text in the designed face at scale 1, as the windows were measured in it.
TTinta TintaDisenada(const QString& texto) {
  QFont fuente(QStringLiteral("MS Sans Serif"));
  fuente.setPixelSize(11);
  fuente.setStyleStrategy(QFont::NoAntialias);
  QImage lienzo(400, 30, QImage::Format_RGB32);
  lienzo.fill(Qt::white);
  QPainter pintor(&lienzo);
  pintor.setFont(fuente);
  pintor.setPen(Qt::black);
  pintor.drawText(10, 20, texto);
  pintor.end();
  return MideTinta(lienzo);
}

// What a user sees at 150 % or 200 %: glyphs as large as the window around them, letters as
// close as at 100 %, not the 1x glyphs of a bitmap face spread over scaled advances.
TEST_F(Rotulos, GlyphsGrowWithTheScaleAndKeepTheirSpacing) {
  TCarpetaDatos carpeta;
  carpeta.Escribe({Aviso(1, 6, 2027, 5, false, 0, 0, "Uno"),
                   Aviso(2, 6, 2027, 5, false, 0, 0, "Dos"),
                   Aviso(3, 6, 2027, 5, false, 0, 0, "Tres")});
  auto ventana = Abre(carpeta);
  Muestra(*ventana);
  const qreal escala = Escala();
  // The buttons' frames are no ink of their captions.
  for (const auto& [nombre, marco] :
       {std::pair{"lblTotalAvisos", 0}, std::pair{"btnInsertar", 3}, std::pair{"btnTerminar", 3}}) {
    auto* control = ventana->findChild<QWidget*>(QLatin1String(nombre));
    ASSERT_NE(control, nullptr) << nombre;
    const QString texto = QString(control->property("text").toString()).remove(QLatin1Char('&'));
    const QImage imagen = control->grab(control->rect().adjusted(marco, marco, -marco, -marco))
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(imagen.width(), qRound((control->width() - 2 * marco) * escala)) << nombre;
    const TTinta vista = MideTinta(imagen), disenada = TintaDisenada(texto);
    ASSERT_GT(disenada.Alto, 0) << "the designed face is not at hand";
    for (const auto& [medida, dibujado, designado] :
         {std::tuple{"height", vista.Alto, disenada.Alto},
          std::tuple{"width", vista.Ancho, disenada.Ancho}}) {
      const double razon = dibujado / (designado * escala);
      EXPECT_TRUE(razon >= 0.8 && razon <= 1.25)
          << nombre << " \"" << Utf8(texto) << "\": ink " << dibujado << " px " << medida
          << " at scale " << escala << ", " << designado << " px at scale 1: " << razon
          << " x the scale";
    }
    EXPECT_LE(vista.Huecos, disenada.Huecos + 0.12)
        << nombre << " \"" << Utf8(texto) << "\": " << qRound(vista.Huecos * 100)
        << " % of the columns across the text are empty at scale " << escala << ", "
        << qRound(disenada.Huecos * 100) << " % at scale 1: letter-spaced";
  }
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

// How much of a cell its text covers: the red and the black of text alike have no green, so
// each pixel counts by how far its green falls below the background's (a smoothed edge by part).
// The grid's lines are left out.
double Cobertura(const QImage& imagen, const QRect& celda, QColor lineas) {
  const int fondo = qMax(qGreen(Fondo(imagen, celda).rgb()), 1);
  double cobertura = 0;
  for (int y = celda.top(); y <= celda.bottom(); ++y)
    for (int x = celda.left(); x <= celda.right(); ++x)
      if (imagen.pixel(x, y) != lineas.rgb())
        cobertura += qMax(0, fondo - qGreen(imagen.pixel(x, y))) / static_cast<double>(fondo);
  return cobertura;
}

// The bitmap face has no bold strike, the vector face has its own bold: due rows are bold in both.
TEST_F(Rotulos, DueRowsAreBoldInTheWindowsFont) {
  TCarpetaDatos carpeta;
  carpeta.Escribe({Aviso(20, 3, 2024, 5, false, 0, 0, "Mismo texto"),
                   Aviso(1, 9, 2024, 5, false, 0, 0, "Mismo texto")});
  auto ventana = Abre(carpeta);
  Muestra(*ventana, true);
  auto* rejilla = Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos");
  rejilla->clearFocus();
  const QImage imagen = Captura(*ventana);
  const qreal escala = imagen.devicePixelRatio();
  QStyleOptionViewItem opcion;
  opcion.initFrom(rejilla);
  const QColor lineas = QColor::fromRgba(static_cast<QRgb>(
      rejilla->style()->styleHint(QStyle::SH_Table_GridLineColor, &opcion, rejilla)));
  for (int col : {1, 3}) {
    const double negrita =
        Cobertura(imagen, EnDispositivo(rejilla->RectanguloCelda(col, 1), escala), lineas);
    const double regular =
        Cobertura(imagen, EnDispositivo(rejilla->RectanguloCelda(col, 2), escala), lineas);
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

// The lengths of the runs of `color` along a line of pixels.
std::vector<int> Tramos(const QImage& imagen, QPoint desde, QPoint paso, QColor color) {
  std::vector<int> tramos;
  int tramo = 0;
  for (QPoint p = desde; imagen.rect().contains(p); p += paso) {
    if (imagen.pixel(p) == color.rgb()) {
      ++tramo;
    } else if (tramo) {
      tramos.push_back(tramo);
      tramo = 0;
    }
  }
  if (tramo) tramos.push_back(tramo);
  return tramos;
}

std::string Texto(const std::vector<int>& tramos) {
  std::string texto;
  for (const int tramo : tramos) texto += (texto.empty() ? "" : " ") + std::to_string(tramo);
  return texto;
}

// `cuantas` lines, every one as thick as the others, one design pixel at the scale.
::testing::AssertionResult Parejas(const std::vector<int>& tramos, int cuantas, qreal escala) {
  const bool bien =
      static_cast<int>(tramos.size()) == cuantas &&
      std::all_of(tramos.begin(), tramos.end(), [&](int tramo) {
        return tramo == tramos.front() && tramo >= qFloor(escala) && tramo <= qCeil(escala);
      });
  if (bien) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at scale " << escala << " " << cuantas << " even lines expected, found lines "
         << Texto(tramos) << " px thick";
}

// At 125 % or 175 % a one-pixel line falls across device pixels: drawn as it falls, some
// lines come out one pixel thick and others two, which reads as doubled lines.
TEST_F(Rotulos, CalendarLinesAreSingleAndEvenAtTheScale) {
  ostrel::TfrmAvisos dialogo([] { return Hoy; }, nullptr);
  dialogo.show();
  auto* calendario = dialogo.findChild<QWidget*>(QStringLiteral("Calendario"));
  ASSERT_NE(calendario, nullptr);
  const QImage imagen = calendario->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor linea = calendario->palette().color(QPalette::Mid);
  // Two design pixels inside a row or a column, clear of the day numbers and of the chosen
  // day's highlight (the 20th: fourth row, third column): six lines each way, none left out.
  const qreal escala = imagen.devicePixelRatio();
  const auto enDispositivo = [&](int design) { return qRound(design * escala); };
  const int alto = calendario->height(), ancho = calendario->width();
  for (const auto& [que, desde, paso] :
       {std::tuple{"across row 2", QPoint(0, enDispositivo(2 * alto / 7 + 2)), QPoint(1, 0)},
        std::tuple{"across row 5", QPoint(0, enDispositivo(5 * alto / 7 + 2)), QPoint(1, 0)},
        std::tuple{"down column 0", QPoint(enDispositivo(2), 0), QPoint(0, 1)},
        std::tuple{"down column 5", QPoint(enDispositivo(5 * ancho / 7 + 2), 0), QPoint(0, 1)}}) {
    EXPECT_TRUE(Parejas(Tramos(imagen, desde, paso, linea), 6, escala)) << que;
  }
  dialogo.close();
}

// The same in the grid: the lines after each column and under each row, scanned one design
// pixel inside the cells, above their text.
TEST_F(Rotulos, GridLinesAreSingleAndEvenAtTheScale) {
  TCarpetaDatos carpeta;
  carpeta.Escribe({Aviso(1, 6, 2027, 5, false, 0, 0, "Uno"),
                   Aviso(2, 6, 2027, 5, false, 0, 0, "Dos"),
                   Aviso(3, 6, 2027, 5, false, 0, 0, "Tres")});
  auto ventana = Abre(carpeta);
  Muestra(*ventana);
  auto* rejilla = Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos");
  rejilla->clearFocus();
  const QImage imagen = Captura(*ventana);
  QStyleOptionViewItem opcion;
  opcion.initFrom(rejilla);
  const QColor linea = QColor::fromRgba(static_cast<QRgb>(
      rejilla->style()->styleHint(QStyle::SH_Table_GridLineColor, &opcion, rejilla)));
  const qreal escala = imagen.devicePixelRatio();
  const auto enDispositivo = [&](int design) { return qRound(design * escala); };
  const QRect segunda = rejilla->RectanguloCelda(1, 2), tercera = rejilla->RectanguloCelda(1, 3);
  for (const auto& [que, desde, paso, cuantas] :
       {std::tuple{"across row 2", QPoint(0, enDispositivo(segunda.top() + 1)), QPoint(1, 0), 4},
        std::tuple{"across row 3", QPoint(0, enDispositivo(tercera.top() + 1)), QPoint(1, 0), 4},
        std::tuple{"down column 1", QPoint(enDispositivo(segunda.left() + 1), 0), QPoint(0, 1),
                   4}}) {
    EXPECT_TRUE(Parejas(Tramos(imagen, desde, paso, linea), cuantas, escala)) << que;
  }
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
