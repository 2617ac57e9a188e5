/*
 * Carries a window test from a data file on disk to the pixels of the grid. Notices are written
 * through the program's own store, the window is created on that file and shown, and the grid's
 * image is then read or its cells clicked. Message boxes are either met as real modal widgets or
 * answered beforehand through ostrel's answer functions, whose state outlives a single call. That
 * is why answers are counted, the responder is removed on destruction, and TearDown fails a test
 * that leaves an answer or a visible window behind.
 */
#include "apoyo_ventana.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "avisos/obj_avisos.h"
#include "avisos/recuperacion.h"
#include "controles.h"
#include "espera.h"
#include "modal.h"
#include "ventanas/principal/rejilla_avisos.h"

namespace prueba {

TCarpetaDatos::TCarpetaDatos() {
#ifdef _WIN32
  // No mkdtemp: a random name, taken only if no folder has it yet.
  std::random_device azar;
  for (int intento = 0; FCarpeta.empty() && intento < 100; ++intento) {
    const auto ruta =
        std::filesystem::temp_directory_path() / ("ostrel-ventana-" + std::to_string(azar()));
    // create_directory returns false when the folder already exists, which sends the loop to
    // another random name; other failures throw from here.
    if (std::filesystem::create_directory(ruta)) FCarpeta = ruta;
  }
  if (FCarpeta.empty()) throw std::runtime_error("create_directory");
#else
  std::string plantilla = (std::filesystem::temp_directory_path() / "ostrel-ventana-XXXXXX");
  // mkdtemp replaces the six X characters in place, so the template must be a writable string and
  // holds the real name afterwards.
  if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
  FCarpeta = plantilla;
#endif
}

TCarpetaDatos::~TCarpetaDatos() {
  std::error_code error;
  // The error_code overload keeps the destructor from throwing; a folder that can't be removed is
  // simply left.
  std::filesystem::remove_all(FCarpeta, error);
}

void TCarpetaDatos::Escribe(const std::vector<ostrel::TAviso>& avisos) const {
  ostrel::TObjAvisos almacen;
  almacen.Inicializa(ostrel::MaxAvisos);
  for (const auto& aviso : avisos) almacen.Anade(aviso);
  almacen.Guarda(Datos());
}

std::string TCarpetaDatos::Bytes() const {
  // Binary mode keeps line ends untranslated, so two readings compare byte for byte. If the file
  // can't be opened, nothing is inserted and the result is empty.
  std::ifstream fichero(Datos(), std::ios::binary);
  std::ostringstream contenido;
  contenido << fichero.rdbuf();
  return contenido.str();
}

std::unique_ptr<ostrel::TfrmPrgOstrel> Abre(const TCarpetaDatos& carpeta) {
  return Abre(carpeta, [] { return Hoy; });
}

std::unique_ptr<ostrel::TfrmPrgOstrel> Abre(const TCarpetaDatos& carpeta, ostrel::TReloj reloj) {
  return std::make_unique<ostrel::TfrmPrgOstrel>(carpeta.Datos(), std::move(reloj));
}

QString Muestra(ostrel::TfrmPrgOstrel& ventana, bool alerta) {
  QString texto;
  // Created before show(), so the very first paint is counted.
  const TCuentaPinturas pinturas(ventana);
  ventana.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  if (alerta) {
    EsperaModalSobre(nullptr, [&](QWidget* caja) {
      texto = TextoDeCaja(caja);
      PulsaBoton(caja, "OK");
    });
  } else {
    // The alert would be on its way once the first paint is over.
    EXPECT_EQ(ModalesDurante([&] {
                // Waiting for a paint and then emptying the event queue gives an unexpected alert
                // the time to appear while modals are still being counted.
                EXPECT_TRUE(pinturas.EsperaMasDe(0)) << "the window never painted";
                VaciaCola();
              }),
              0)
        << "unexpected box";
  }
  return texto;
}

QImage Captura(ostrel::TfrmPrgOstrel& ventana) {
  // RGB32 pixels are stored fully opaque, so they can be compared directly with the rgb() of an
  // opaque colour.
  return Control<ostrel::TRejillaAvisos>(ventana, "gridAvisos")
      ->grab()
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

int Tinta(const QImage& imagen, const QRect& celda, QColor color) {
  int cuenta = 0;
  // bottom() and right() of a QRect are the last pixels inside it, hence <=: a cell 18 high with
  // top 0 ends at 17.
  for (int y = celda.top(); y <= celda.bottom(); ++y)
    for (int x = celda.left(); x <= celda.right(); ++x)
      if (imagen.pixelColor(x, y).rgb() == color.rgb()) ++cuenta;
  return cuenta;
}

// The colour most of the cell is painted in: a wider face (Wine's fallback for the grid's) can
// run its text up to the cell's edge, so no single point is sure to be background.
QColor Fondo(const QImage& imagen, const QRect& celda) {
  std::map<QRgb, int> cuentas;
  for (int y = celda.top(); y <= celda.bottom(); ++y)
    for (int x = celda.left(); x <= celda.right(); ++x) ++cuentas[imagen.pixel(x, y)];
  // On a tie the lowest QRgb value wins, as the map is ordered by it. A rectangle without pixels
  // gives an invalid QColor.
  const auto mayor =
      std::max_element(cuentas.begin(), cuentas.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return mayor == cuentas.end() ? QColor() : QColor(mayor->first);
}

void PulsaEn(ostrel::TfrmPrgOstrel& ventana, Qt::MouseButton boton, QPoint punto) {
  ostrel::TRejillaAvisos* rejilla = Control<ostrel::TRejillaAvisos>(ventana, "gridAvisos");
  QWidget* destino = rejilla->viewport();
  QHeaderView* cabecera = rejilla->horizontalHeader();
  // A visible header is a widget of its own, so a click there has to go to its viewport. With the
  // header hidden, the same point belongs to the grid's body.
  if (cabecera->isVisible() && cabecera->geometry().contains(punto)) destino = cabecera->viewport();
  QTest::mouseClick(destino, boton, Qt::NoModifier, destino->mapFrom(rejilla, punto));
}

void PulsaCelda(ostrel::TfrmPrgOstrel& ventana, Qt::MouseButton boton, int col, int fila) {
  PulsaEn(
      ventana, boton,
      Control<ostrel::TRejillaAvisos>(ventana, "gridAvisos")->RectanguloCelda(col, fila).center());
}

QString TPruebaVentanaAbierta::AbreCon(const std::vector<ostrel::TAviso>& avisos, bool alerta) {
  return AbreCon(
      avisos, [] { return Hoy; }, alerta);
}

QString TPruebaVentanaAbierta::AbreCon(const std::vector<ostrel::TAviso>& avisos,
                                       ostrel::TReloj reloj, bool alerta) {
  // The order matters: the bytes are read after the notices are written and before a window can
  // touch the file.
  carpeta.Escribe(avisos);
  antes = carpeta.Bytes();
  // A window a case ended without saving left its changes to recover, as a crash would: a
  // list written anew starts without them.
  ostrel::BorraRecuperacion(carpeta.Datos());
  ventana = Abre(carpeta, std::move(reloj));
  return Muestra(*ventana, alerta);
}

void TPruebaVentanaAbierta::TearDown() {
  ventana.reset();
  TPruebaVentana::TearDown();
}

TCajasRespondidas::TCajasRespondidas(std::function<std::size_t(const ostrel::TCaja&)> respuesta) {
  // The responder captures this, so the object can't be copied and must remove it when destroyed.
  // The box is stored before respuesta runs, so Vistas already includes it during the call.
  ostrel::RespondeCajas([this, respuesta](const ostrel::TCaja& caja) {
    Vistas.push_back(caja);
    return respuesta ? respuesta(caja) : caja.Escape;
  });
}

TCajasRespondidas::~TCajasRespondidas() { ostrel::RespondeCajas({}); }

namespace {
template <class R>
void RespondeUna(R respuesta, const std::function<void()>& accion) {
  // With 0 answers pending, the count goes to 1 here and must be back at 0 after accion; if no box
  // was asked it stays at 1.
  const std::size_t antes = ostrel::RespuestasPendientes();
  ostrel::FijaSiguienteRespuesta(respuesta);
  accion();
  EXPECT_EQ(ostrel::RespuestasPendientes(), antes) << "no message box was asked";
}
}  // namespace

void RespondeUnaCaja(ostrel::TSiNo respuesta, const std::function<void()>& accion) {
  RespondeUna(respuesta, accion);
}

void RespondeUnaCaja(ostrel::TRespuestaCierre respuesta, const std::function<void()>& accion) {
  RespondeUna(respuesta, accion);
}

void TPruebaVentana::TearDown() {
  EXPECT_EQ(ostrel::RespuestasPendientes(), 0U) << "an answer no box took";
  for (QWidget* ventana : QApplication::topLevelWidgets())
    EXPECT_FALSE(ventana->isVisible()) << "left open: " << ventana->objectName().toStdString();
}

}  // namespace prueba
