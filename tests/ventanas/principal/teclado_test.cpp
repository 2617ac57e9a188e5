// The main window from the keyboard: Enter presses the focused button, Delete on a row asks to
// delete it as "Borrar" does, Enter on a row does nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "apoyo_ventana.h"
#include "controles.h"
#include "foco.h"
#include "modal.h"

namespace prueba {
namespace {

class Teclado : public TPruebaVentanaAbierta {
 protected:
  void SetUp() override {
    AbreCon({Aviso(1, 5, 2024, 5, false, 0, 0, "Uno"), Aviso(2, 5, 2024, 5, false, 0, 0, "Dos")});
  }
  // Focus needs the window active. Offscreen has no window manager to give the activation
  // back when a box closes: the test does what the manager would.
  QWidget* Enfoca(const char* nombre) {
    ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    auto* control = Control<QWidget>(*ventana, nombre);
    control->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(control->hasFocus()) << nombre;
    return control;
  }
};

TEST_F(Teclado, EnterOnInsertarOpensTheDialog) {
  for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
    QWidget* boton = Enfoca("btnInsertar");
    QString titulo;
    ConModal([&] { QTest::keyClick(boton, tecla); },
             [&](QWidget* dialogo) {
               titulo = dialogo->windowTitle();
               PulsaTecla(dialogo, Qt::Key_Escape);
             });
    EXPECT_EQ(titulo, "Aviso");
  }
  EXPECT_EQ(ventana->Avisos().NumAvisos(), 2);
}

TEST_F(Teclado, EnterOnTerminarEndsTheRun) {
  QWidget* boton = Enfoca("btnTerminar");
  EXPECT_EQ(ModalesDurante([&] { QTest::keyClick(boton, Qt::Key_Return); }), 0);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(carpeta.Bytes(), antes);
}

TEST_F(Teclado, DeleteOnARowAsksAsBorrarDoesAndNoKeepsIt) {
  auto* rejilla = static_cast<QTableView*>(Enfoca("gridAvisos"));
  QTest::keyClick(rejilla, Qt::Key_Down);  // onto row 2, "Dos"
  ASSERT_EQ(ventana->Rejilla().Row(), 2);
  QString pregunta;
  ConModal([&] { QTest::keyClick(rejilla, Qt::Key_Delete); },
           [&](QWidget* caja) {
             pregunta = TextoDeCaja(caja);
             PulsaBotonEstandar(caja, QMessageBox::No);
           });
  EXPECT_TRUE(pregunta.startsWith("¿Borro el aviso?")) << pregunta.toStdString();
  EXPECT_TRUE(pregunta.endsWith("Aviso: Dos")) << pregunta.toStdString();
  EXPECT_EQ(ventana->Avisos().NumAvisos(), 2);

  ConModal([&] { QTest::keyClick(rejilla, Qt::Key_Delete); },
           [&](QWidget* caja) { PulsaBotonEstandar(caja, QMessageBox::Yes); });
  ASSERT_EQ(ventana->Avisos().NumAvisos(), 1);
  EXPECT_EQ(ventana->Rejilla().Texto(3, 1), "Uno");
}

TEST_F(Teclado, EnterOnARowAndDeleteOnAnEmptyListDoNothing) {
  auto* rejilla = static_cast<QTableView*>(Enfoca("gridAvisos"));
  for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter})
    EXPECT_EQ(ModalesDurante([&] { QTest::keyClick(rejilla, tecla); }), 0);
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_EQ(ventana->Rejilla().Row(), 1);
  EXPECT_EQ(ventana->Avisos().NumAvisos(), 2);

  carpeta.Escribe({});
  ventana.reset();  // one window at a time owns the list
  ventana = Abre(carpeta);
  Muestra(*ventana);
  rejilla = static_cast<QTableView*>(Enfoca("gridAvisos"));
  EXPECT_EQ(ModalesDurante([&] { QTest::keyClick(rejilla, Qt::Key_Delete); }), 0)
      << "the header row is no notice";
}

TEST_F(Teclado, EveryControlTabReachesShowsTheFocus) {
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  ASSERT_EQ(CadenaDeFoco(*ventana).size(), 3u) << "Insertar, Terminar, the grid";
  EXPECT_EQ(SinMarcaDeFoco(*ventana), std::vector<std::string>{});
}

}  // namespace
}  // namespace prueba
