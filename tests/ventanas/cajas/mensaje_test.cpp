/*
 * Opens real message boxes through Mensaje and Protege and checks what a user would see in them.
 * ConModal runs the call that blocks, and its response reads the text, title, icon, font or
 * position while the box is up, then closes it with a key or a click. What was read is kept in
 * locals and mostly compared after the call returns. The cases cover how texts are joined, how a
 * box is dismissed, which window it belongs to and how exceptions become messages.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "avisos/errores.h"
#include "modal.h"
#include "ventanas/cajas/caja.h"
#include "ventanas/comun/protege.h"
#include "ventanas/fuentes/fuente_ventanas.h"

namespace {

// One entry per argument of the longest Mensaje call; an empty string stands for a text that is
// not given.
struct TCasoMensaje {
  const char* t[5];
  QString esperado;
};

// An empty text leaves no gap: "Uno", "", "Tres" gives one blank line between the two, not two.
// With five empty texts the box still opens, with nothing in it.
TEST(Mensaje, JoinsNonEmptyTextsAsParagraphs) {
  const TCasoMensaje casos[] = {
      {{"Uno", "", "", "", ""}, "Uno"},
      {{"Uno", "", "Tres", "", ""}, "Uno\n\nTres"},
      {{"", "", "", "", "Cinco"}, "Cinco"},
      {{"", "", "", "", ""}, ""},
      {{"Ya no caben más avisos.", "Amplie el máximo de avisos permitido.", "", "", ""},
       "Ya no caben más avisos.\n\nAmplie el máximo de avisos permitido."},
  };
  for (const auto& caso : casos) {
    QString visto, titulo;
    int botones = 0;
    prueba::ConModal(
        [&] { ostrel::Mensaje(caso.t[0], caso.t[1], caso.t[2], caso.t[3], caso.t[4]); },
        [&](QWidget* caja) {
          visto = prueba::TextoDeCaja(caja);
          titulo = caja->windowTitle();
          botones = static_cast<int>(caja->findChildren<QPushButton*>().size());
          prueba::PulsaTecla(caja, Qt::Key_Return);
        });
    EXPECT_EQ(visto, caso.esperado);
    EXPECT_EQ(titulo, "Ostrel");
    EXPECT_EQ(botones, 1);
  }
}

// Nothing is compared here: ConModal fails the test itself if no box shows up, and returning from
// it means the box closed.
TEST(Mensaje, EscAndClickOnOkCloseIt) {
  prueba::ConModal([] { ostrel::Mensaje("x"); },
                   [](QWidget* caja) { prueba::PulsaTecla(caja, Qt::Key_Escape); });
  prueba::ConModal([] { ostrel::Mensaje("x"); },
                   [](QWidget* caja) { prueba::PulsaBoton(caja, "OK"); });
}

// The box belongs to the window the user is in: it is its parent (so the window manager keeps it
// above that window, and it has no taskbar button of its own), it opens centred on it, and it
// is drawn in the windows' face, not the desktop's. An error box too.
TEST(Mensaje, BelongsToItsWindowCentredOnItInTheWindowsFace) {
  QWidget ventana;
  ventana.setGeometry(300, 200, 200, 150);
  ventana.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  const std::pair<const char*, std::function<void()>> cajas[] = {
      {"message", [] { ostrel::Mensaje("Hay 1 aviso en el límite."); }},
      {"error", [] { ostrel::Protege([] { throw ostrel::TErrorEntradaSalida(5); }); }},
  };
  // Neither call below is handed a window, so this one has to be active for the box to take it as
  // its parent.
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  for (const auto& [nombre, abre] : cajas) {
    SCOPED_TRACE(nombre);
    QWidget* padre = nullptr;
    QPoint centro, centroVentana;
    QFont fuente;
    prueba::ConModal(abre, [&](QWidget* caja) {
      // EXPECT rather than ASSERT: leaving the response here would skip the key press that closes
      // the box.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(caja));
      padre = caja->parentWidget();
      centro = caja->frameGeometry().center();
      centroVentana = ventana.frameGeometry().center();
      fuente = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font();
      prueba::PulsaTecla(caja, Qt::Key_Return);
    });
    EXPECT_EQ(padre, &ventana);
    // Allows one pixel of rounding on each axis.
    EXPECT_LE((centro - centroVentana).manhattanLength(), 2);
    EXPECT_EQ(fuente.family(), ostrel::FuenteVentanas().family());
    EXPECT_EQ(fuente.pixelSize(), 11);
  }
}

// The last case already ends in a full stop and must not gain a second one. Code 5 has a message
// of its own, while 32 is shown by its number.
TEST(CajaError, ProtegeShowsWhatEscapesWithTheFullStopRule) {
  struct {
    std::function<void()> falla;
    QString esperado;
  } casos[] = {
      {[] { throw ostrel::TErrorEntradaSalida(5); }, "File access denied."},
      {[] { throw ostrel::TErrorEntradaSalida(32); }, "I/O error 32."},
      {[] { throw ostrel::TErrorFecha(); }, "Invalid argument to date encode."},
      {[] { throw std::runtime_error("Ya acaba en punto."); }, "Ya acaba en punto."},
  };
  for (const auto& caso : casos) {
    QString visto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    prueba::ConModal([&] { ostrel::Protege(caso.falla); },
                     [&](QWidget* caja) {
                       visto = prueba::TextoDeCaja(caja);
                       icono = qobject_cast<QMessageBox*>(caja)->icon();
                       EXPECT_EQ(caja->windowTitle(), "Ostrel");
                       prueba::PulsaBoton(caja, "OK");
                     });
    EXPECT_EQ(visto, caso.esperado);
    EXPECT_EQ(icono, QMessageBox::Critical);
  }
}

}  // namespace
