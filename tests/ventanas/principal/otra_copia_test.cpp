// The window on a list another copy holds, and on a data file changed behind its back: it says
// so, asks where something would be lost, and does what the user answers.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "apoyo_ventana.h"
#include "avisos/recuperacion.h"
#include "avisos/textos.h"
#include "controles.h"
#include "modal.h"
#ifndef _WIN32
#include "otro_programa.h"
#endif
#include "ventanas/comun/qtexto.h"

namespace prueba {
namespace {

// `ventana` is the first copy's window, `segunda` the second's.
class OtraCopia : public TPruebaVentanaAbierta {
 protected:
  void SetUp() override {
    carpeta.Escribe(
        {Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"), Aviso(1, 7, 2024, 5, false, 0, 0, "Julio")});
    antes = carpeta.Bytes();
  }
  void TearDown() override {
    segunda.reset();
    TPruebaVentanaAbierta::TearDown();
  }
  std::unique_ptr<ostrel::TfrmPrgOstrel> segunda;
};

TEST_F(OtraCopia, ASecondWindowOnTheListSaysSoAndChangesNothing) {
  ASSERT_EQ(ModalesDurante([&] { ventana = Abre(carpeta); }), 0);
  QStringList vistas = CajasDurante([&] { segunda = Abre(carpeta); });
  ASSERT_EQ(vistas.size(), 1);
  EXPECT_EQ(vistas[0], ostrel::QTextoMensaje(ostrel::TextoOtraCopiaAbierta(carpeta.Datos())));
  EXPECT_EQ(segunda->Lista().NumAvisos(), 2);
  // The caption says it for as long as the window is open; the owner's stays as it was.
  EXPECT_EQ(segunda->windowTitle(), "Programa: \"Ostrel\" (solo consulta)");
  EXPECT_EQ(ventana->windowTitle(), "Programa: \"Ostrel\"");
  Muestra(*segunda);

  // Insert, delete and modify say why they do nothing; Terminar closes without writing.
  vistas = CajasDurante(
      [&] { QTest::mouseClick(Control<QPushButton>(*segunda, "btnInsertar"), Qt::LeftButton); });
  PulsaCelda(*segunda, Qt::LeftButton, 0, 1);
  vistas += CajasDurante([&] { segunda->popBorrarClick(); });
  vistas += CajasDurante([&] { segunda->popModificarClick(); });  // before any dialog
  const QString negativa = ostrel::QTexto(ostrel::TextoOtraCopia);
  EXPECT_EQ(vistas, QStringList({negativa, negativa, negativa}));
  EXPECT_EQ(segunda->Lista().NumAvisos(), 2);
  QTest::mouseClick(Control<QPushButton>(*segunda, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(segunda->isVisible());
  EXPECT_EQ(carpeta.Bytes(), antes);
}

// A lock that another program (here a script's lockf, held by cat) put on the data file: the
// window names that program instead of speaking of another copy, and changes nothing.
TEST_F(OtraCopia, AListAnotherProgramLocksNamesThatProgramAndChangesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the data file itself is locked on POSIX only";
#else
  TOtroPrograma otro(carpeta.Datos(), TOtroPrograma::TForma::Lockf);
  QStringList vistas = CajasDurante([&] { segunda = Abre(carpeta); });
  ASSERT_EQ(vistas.size(), 1);
  EXPECT_EQ(vistas[0], ostrel::QTextoMensaje(ostrel::TextoOtroProgramaBloquea(
                           carpeta.Datos(), "\"cat\", proceso " + std::to_string(otro.Pid()))));
  Muestra(*segunda);
  vistas = CajasDurante(
      [&] { QTest::mouseClick(Control<QPushButton>(*segunda, "btnInsertar"), Qt::LeftButton); });
  EXPECT_EQ(vistas, QStringList({ostrel::QTexto(ostrel::TextoOtroPrograma)}));
  QTest::mouseClick(Control<QPushButton>(*segunda, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(segunda->isVisible());
  EXPECT_EQ(carpeta.Bytes(), antes);
#endif
}

// Terminar after a change, with the data file changed meanwhile by something else.
TEST_F(OtraCopia, TerminarAsksWhenTheFileChangedBehindItsBack) {
  const std::vector<ostrel::TAviso> deOtro = {
      Aviso(5, 5, 2024, 0, false, 0, 0, "De otro programa")};
  struct {
    const char* boton;
    bool abierta;
    bool quedaElOtro;
  } const casos[] = {
      {"Cancelar", true, true},
      {"Conservar el fichero", false, true},
      {"Sobrescribir", false, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.boton);
    carpeta.Escribe(
        {Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"), Aviso(1, 7, 2024, 5, false, 0, 0, "Julio")});
    ventana.reset();
    ostrel::BorraRecuperacion(carpeta.Datos());  // the last case's changes, never decided
    ventana = Abre(carpeta);
    Muestra(*ventana);
    ASSERT_EQ(ventana->Lista().Borra(1), ostrel::TNegativa::Ninguna);
    carpeta.Escribe(deOtro);
    const std::string delOtro = carpeta.Bytes();
    QStringList vistas;
    const int cajas = ModalesDurante(
        [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton); },
        [&](QWidget* caja) {
          vistas << TextoDeCaja(caja);
          if (caso.boton == std::string("Cancelar"))
            PulsaBotonEstandar(caja, QMessageBox::Cancel);
          else
            PulsaBoton(caja, caso.boton);
        });
    ASSERT_EQ(cajas, 1);
    EXPECT_EQ(vistas[0], ostrel::QTextoMensaje(ostrel::TextoCambiadoFuera(carpeta.Datos())));
    EXPECT_EQ(ventana->isVisible(), caso.abierta);
    EXPECT_EQ(carpeta.Bytes() == delOtro, caso.quedaElOtro);
    EXPECT_EQ(ventana->Lista().NecesitaGuardar(), caso.quedaElOtro);
  }
}

// With no change behind its back, Terminar saves without a question, as ever.
TEST_F(OtraCopia, TerminarAsksNothingWhenTheFileIsAsLoaded) {
  ventana = Abre(carpeta);
  Muestra(*ventana);
  ASSERT_EQ(ventana->Lista().Borra(1), ostrel::TNegativa::Ninguna);
  carpeta.Escribe({Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"),
                   Aviso(1, 7, 2024, 5, false, 0, 0, "Julio")});  // same bytes
  EXPECT_EQ(ModalesDurante([&] {
              QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
            }),
            0);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_NE(carpeta.Bytes(), antes);
}

}  // namespace
}  // namespace prueba
