#pragma once
// Fixtures for main-window tests: a folder with a data file, notices, the window on that file,
// and reading the grid's painted cells.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aviso_prueba.h"
#include "avisos/aviso.h"
#include "avisos/fecha.h"
#include "avisos/reloj.h"
#include "ventanas/cajas/caja.h"
#include "ventanas/principal/frm_prg_ostrel.h"

namespace prueba {

using namespace std::chrono_literals;
inline constexpr ostrel::TFecha Hoy{std::chrono::year{2024}, std::chrono::March, 20d};

// A fresh folder for the data file Ostrel.DAT.
class TCarpetaDatos {
 public:
  TCarpetaDatos();
  ~TCarpetaDatos();
  std::filesystem::path Datos() const { return FCarpeta / "Ostrel.DAT"; }
  std::filesystem::path Carpeta() const { return FCarpeta; }
  void Escribe(const std::vector<ostrel::TAviso>& avisos) const;
  std::string Bytes() const;  // the data file as it stands ("" when absent)

 private:
  std::filesystem::path FCarpeta;
};

// The window on the folder's data file, opened on the fixed today or on a clock of the test's.
std::unique_ptr<ostrel::TfrmPrgOstrel> Abre(const TCarpetaDatos& carpeta);
std::unique_ptr<ostrel::TfrmPrgOstrel> Abre(const TCarpetaDatos& carpeta, ostrel::TReloj reloj);

// Shows the window and waits for its first paint; with alerta, answers the due alert with OK
// and returns its text.
QString Muestra(ostrel::TfrmPrgOstrel& ventana, bool alerta = false);

// The grid as painted now.
QImage Captura(ostrel::TfrmPrgOstrel& ventana);

// Pixels of exactly `color` inside a cell: the ink of its text.
int Tinta(const QImage& imagen, const QRect& celda, QColor color);
// The colour of a cell where its short text never reaches.
QColor Fondo(const QImage& imagen, const QRect& celda);

// Real mouse press and release on the grid at the centre of a cell (header row included).
void PulsaCelda(ostrel::TfrmPrgOstrel& ventana, Qt::MouseButton boton, int col, int fila);
// The same at a point in the grid's coordinates.
void PulsaEn(ostrel::TfrmPrgOstrel& ventana, Qt::MouseButton boton, QPoint punto);

// While it lives, every message box is answered by `respuesta` (by default with its Esc button)
// instead of being shown, and kept in Vistas.
class TCajasRespondidas {
 public:
  explicit TCajasRespondidas(std::function<std::size_t(const ostrel::TCaja&)> respuesta = {});
  ~TCajasRespondidas();
  TCajasRespondidas(const TCajasRespondidas&) = delete;
  TCajasRespondidas& operator=(const TCajasRespondidas&) = delete;
  std::vector<ostrel::TCaja> Vistas;
};

// Runs `accion`, in which one message box is asked and given `respuesta` by the box's seam,
// unseen: for a test that needs the answer, not the box. Fails the test if no box took it.
void RespondeUnaCaja(ostrel::TSiNo respuesta, const std::function<void()>& accion);
void RespondeUnaCaja(ostrel::TRespuestaCierre respuesta, const std::function<void()>& accion);

// Every window test ends with no window left open and no answer left for a box.
class TPruebaVentana : public ::testing::Test {
 protected:
  void TearDown() override;
};

// A test on one window over a data file of its own: the notices written, the file's bytes kept,
// the window opened and shown. The window is gone before the check that none is left open.
class TPruebaVentanaAbierta : public TPruebaVentana {
 protected:
  // With alerta, the due alert is answered with OK and its text returned.
  QString AbreCon(const std::vector<ostrel::TAviso>& avisos, bool alerta = false);
  QString AbreCon(const std::vector<ostrel::TAviso>& avisos, ostrel::TReloj reloj,
                  bool alerta = false);
  void TearDown() override;

  TCarpetaDatos carpeta;
  std::string antes;  // the data file's bytes before the window opened
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
};

}  // namespace prueba
