// The end of a run: "Terminar" saves only a changed list; any other close asks first.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "apoyo_ventana.h"
#include "avisos/obj_avisos.h"
#include "avisos/recuperacion.h"
#include "avisos/textos.h"
#include "controles.h"
#include "modal.h"
#include "ventanas/principal/frm_sobre_el_programa.h"

namespace prueba {
namespace {

// Checks what reaches the data file and whether the window stays open when a run ends, through the
// "Terminar" button or the close box. The tests open a list of two notices, add a third with
// Cambia when they need unsaved work, close the window while answering any boxes, and then compare
// the window's visibility, its modified flag and the file. With two notices on disk at the start,
// a count of 3 means the change was saved and 2 that it was not. The last test stands apart: it
// opens the about box and closes it with its button.
class Terminar : public TPruebaVentanaAbierta {
 protected:
  void SetUp() override {
    // The weekly notice rolls forward at start-up; that alone is no change.
    AbreCon(
        {Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"), Aviso(6, 3, 2024, 0, true, 1, 1, "Semanal")});
  }
  // What a command does: the row, the store, the total.
  void Cambia() {
    ASSERT_EQ(ventana->Lista().Inserta(Aviso(1, 9, 2024, 5, false, 0, 0, "Nuevo")),
              ostrel::TNegativa::Ninguna);
    ventana->MuestraTotal();
  }
  // Loads the file into a separate store, so the count comes from the disk and not from what the
  // window holds in memory. Inicializa sets that store up before Carga fills it.
  std::uint16_t AvisosEnElFichero() const {
    ostrel::TObjAvisos leidos;
    leidos.Inicializa(ostrel::MaxAvisos);
    leidos.Carga(carpeta.Datos());
    return leidos.NumAvisos();
  }
  // Closes through the native window rather than QWidget::close, nearer to what the window system
  // does. The handle exists only once the native window has been created, so the window must have
  // been shown.
  void CierraComoLaCajaDeCierre() { ventana->windowHandle()->close(); }
  // Nowhere left to write. Windows cannot remove a folder while the lock file in it is held
  // open: there the data file is made read-only instead, and writable again at the end.
  void QuitaDondeGuardar() {
#ifdef _WIN32
    std::filesystem::permissions(carpeta.Datos(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    soloLectura = true;
#else
    std::filesystem::remove_all(carpeta.Carpeta());
#endif
  }
  void TearDown() override {
    // The folder object is a member and outlives TearDown, so its path can still be used after the
    // base has finished.
    TPruebaVentanaAbierta::TearDown();
    if (soloLectura)
      std::filesystem::permissions(carpeta.Datos(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
  }
  // Set only in the Windows branch of QuitaDondeGuardar. Elsewhere it stays false and TearDown
  // touches no permissions.
  bool soloLectura = false;
};

TEST_F(Terminar, WritesNothingAfterAStartUpThatOnlyRolledDates) {
  // The weekly notice was written as 6 March and shows as 20 March, two steps of seven days later.
  // This confirms that the dates did roll, without which the unchanged file below would prove
  // nothing.
  ASSERT_EQ(ventana->Rejilla().Texto(0, 2), "20/03/2024");
  EXPECT_EQ(ModalesDurante([&] {
              QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
            }),
            0);
  EXPECT_FALSE(ventana->isVisible());
  // Byte for byte the same, so the file still holds the old date of the weekly notice.
  EXPECT_EQ(carpeta.Bytes(), antes);
}

TEST_F(Terminar, SavesAfterAChangeAndCloses) {
  Cambia();
  QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(ventana->isVisible());
  // The two notices from SetUp and the one added by Cambia.
  EXPECT_EQ(AvisosEnElFichero(), 3);
  EXPECT_FALSE(ventana->Avisos().Modificado());
}

TEST_F(Terminar, ASaveErrorKeepsTheWindowOpenAndModified) {
  Cambia();
  QuitaDondeGuardar();
  QString texto;
  ConModal(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton); },
      [&](QWidget* caja) {
        texto = TextoDeCaja(caja);
        PulsaBoton(caja, "OK");
      });
  // Only the closing full stop is checked, so the test does not depend on the wording of the
  // error.
  EXPECT_TRUE(texto.endsWith('.')) << texto.toStdString();
  EXPECT_TRUE(ventana->isVisible());
  // The flag has to survive the failed save: if it were cleared, the next "Terminar" would take
  // the list as unchanged and close without writing it.
  EXPECT_TRUE(ventana->Avisos().Modificado());
}

TEST_F(Terminar, CloseBoxWithoutChangesClosesAtOnce) {
  EXPECT_EQ(ModalesDurante([&] { CierraComoLaCajaDeCierre(); }), 0);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(carpeta.Bytes(), antes);
}

TEST_F(Terminar, CloseBoxWithChangesAsksAndFollowsTheAnswer) {
  // Each row gives the answer, whether the window stays open, and the notices then on disk. Only
  // Yes writes the third one; Cancel and No both leave 2 and differ in the window.
  struct {
    QMessageBox::StandardButton respuesta;
    bool abierta;
    int enElFichero;
  } const casos[] = {
      {QMessageBox::Cancel, true, 2},
      {QMessageBox::No, false, 2},
      {QMessageBox::Yes, false, 3},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.respuesta);
    // Back to two notices in each round, whatever an earlier case left in the file.
    carpeta.Escribe(
        {Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"), Aviso(6, 3, 2024, 0, true, 1, 1, "Semanal")});
    ventana.reset();                             // one window at a time owns the list
    ostrel::BorraRecuperacion(carpeta.Datos());  // the last case's changes, never decided
    ventana = Abre(carpeta);
    Muestra(*ventana);
    // Comes after the window is opened, so the file has two notices and the list three when the
    // question appears.
    Cambia();
    QString texto;
    ConModal([&] { CierraComoLaCajaDeCierre(); },
             [&](QWidget* caja) {
               texto = TextoDeCaja(caja);
               PulsaBotonEstandar(caja, caso.respuesta);
             });
    // The text is copied inside the handler, while the box still exists.
    EXPECT_EQ(texto, "¿Guardar los cambios?");
    EXPECT_EQ(ventana->isVisible(), caso.abierta);
    EXPECT_EQ(AvisosEnElFichero(), caso.enElFichero);
  }
}

TEST_F(Terminar, CloseBoxYesWithASaveErrorKeepsTheWindow) {
  Cambia();
  QuitaDondeGuardar();
  QStringList vistas;
  const int cajas = ModalesDurante([&] { CierraComoLaCajaDeCierre(); },
                                   [&](QWidget* caja) {
                                     vistas << TextoDeCaja(caja);
                                     // The text has just been appended, so a size of 1 means this
                                     // is the first box, the question. The one after it is the
                                     // save error, which takes OK.
                                     if (vistas.size() == 1)
                                       PulsaBotonEstandar(caja, QMessageBox::Yes);
                                     else
                                       PulsaBoton(caja, "OK");
                                   });
  // Stops here on any other number of boxes, because the lines below index both texts.
  ASSERT_EQ(cajas, 2);
  EXPECT_EQ(vistas[0], "¿Guardar los cambios?");
  EXPECT_TRUE(vistas[1].endsWith('.'));
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_TRUE(ventana->Avisos().Modificado());
}

// The close box's question, answered Yes, then the box of a file changed meanwhile: both
// answered through the boxes' seam, in the order and with the buttons a person gets.
TEST_F(Terminar, CloseBoxYesOnAFileChangedMeanwhileAsksAgainAndFollowsTheAnswer) {
  // The answer is an index into the second box's buttons. Overwriting (0) closes and replaces the
  // other program's file, keeping the file (1) closes and leaves it, and cancelling (2) leaves
  // both the file and the window.
  struct {
    std::size_t respuesta;  // Sobrescribir, Conservar el fichero, Cancelar
    bool abierta;
    bool quedaElOtro;
  } const casos[] = {{0, false, false}, {1, false, true}, {2, true, true}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.respuesta);
    carpeta.Escribe(
        {Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"), Aviso(6, 3, 2024, 0, true, 1, 1, "Semanal")});
    ventana.reset();
    ventana = Abre(carpeta);
    Muestra(*ventana);
    Cambia();
    // Written once the window has loaded the list and changed it, so the file no longer matches
    // what the window read.
    carpeta.Escribe({Aviso(5, 5, 2024, 0, false, 0, 0, "De otro programa")});
    const std::string delOtro = carpeta.Bytes();
    // The question box gets its button 0 and any other box gets the case's index. The object is
    // local to the loop body, so each case starts with an empty record of boxes.
    TCajasRespondidas cajas([&](const ostrel::TCaja& caja) {
      return caja.Icono == QMessageBox::Question ? std::size_t{0} : caso.respuesta;
    });
    CierraComoLaCajaDeCierre();
    // Two boxes must have been recorded before the references below are taken from the vector.
    ASSERT_EQ(cajas.Vistas.size(), 2U);
    const ostrel::TCaja& pregunta = cajas.Vistas[0];
    EXPECT_EQ(pregunta.Texto, "¿Guardar los cambios?");
    EXPECT_EQ(pregunta.Botones.size(), 3U);
    // PorDefecto and Escape are indexes into Botones: Enter means Yes here and Escape means
    // Cancel.
    EXPECT_EQ(pregunta.Botones[pregunta.PorDefecto].Estandar, QMessageBox::Yes);
    EXPECT_EQ(pregunta.Botones[pregunta.Escape].Estandar, QMessageBox::Cancel);
    const ostrel::TCaja& cambiado = cajas.Vistas[1];
    EXPECT_EQ(cambiado.Icono, QMessageBox::Warning);
    EXPECT_EQ(cambiado.Texto, ostrel::TextoCambiadoFuera(carpeta.Datos()));
    ASSERT_EQ(cambiado.Botones.size(), 3U);
    EXPECT_EQ(cambiado.Botones[0].Texto, "Sobrescribir");
    EXPECT_EQ(cambiado.Botones[1].Texto, "Conservar el fichero");
    EXPECT_EQ(cambiado.Botones[2].Estandar, QMessageBox::Cancel);
    // Index 2 is the cancel button checked just above, and Escape leads to it as well.
    EXPECT_EQ(cambiado.PorDefecto, 2U) << "nothing is lost by Enter";
    EXPECT_EQ(cambiado.Escape, 2U);
    EXPECT_EQ(ventana->isVisible(), caso.abierta);
    // Equal bytes mean the other program's file was left alone, which holds for every answer but
    // overwriting.
    EXPECT_EQ(carpeta.Bytes() == delOtro, caso.quedaElOtro);
  }
}

TEST(SobreElPrograma, OpensModalAndOkClosesIt) {
  // This test has no fixture, so it makes its own folder, declared first in order to outlive the
  // window.
  TCarpetaDatos carpeta;
  auto ventana = Abre(carpeta);
  QString titulo;
  QSize tamano;
  ConModal([&] { ventana->btnSobreProgClick(); },
           [&](QWidget* caja) {
             titulo = caja->windowTitle();
             // Gives null if the box that opened is of another class, and the assertion then
             // leaves the handler before the pointer is used.
             auto* sobre = qobject_cast<ostrel::TfrmSobreElPrograma*>(caja);
             ASSERT_TRUE(sobre);
             EXPECT_EQ(Control<QPushButton>(*sobre, "btnOK")->geometry(), QRect(88, 80, 113, 33));
             // The version is joined to the text as adjacent string literals, so the macro has to
             // expand to a quoted string.
             EXPECT_EQ(Control<QLabel>(*sobre, "lblVersion")->text(),
                       "Ostrel " OSTREL_VERSION_ESPERADA);
             QTest::mouseClick(Control<QPushButton>(*sobre, "btnOK"), Qt::LeftButton);
           });
  EXPECT_EQ(titulo, "Sobre el programa ...");
  // Looks among the window's children for a box that was only hidden: closing it must also destroy
  // it, or one more would pile up each time it is opened.
  EXPECT_TRUE(ventana->findChildren<ostrel::TfrmSobreElPrograma*>().isEmpty()) << "not destroyed";
}

}  // namespace
}  // namespace prueba
