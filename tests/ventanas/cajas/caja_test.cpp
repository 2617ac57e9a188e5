// The one message box: its buttons answer as they say, Enter and Esc press the ones meant, the
// close box is Esc, its text is never read as markup; and the seam answers it unseen.

#include "ventanas/cajas/caja.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "modal.h"

namespace {

using ostrel::TBotonCaja;
using ostrel::TCaja;

// PorDefecto and Escape are positions in Botones: 1 is No, 2 is Cancel. The text carries a tag and
// a bare "\r" so that the tests can see how both are shown.
TCaja Tres() {
  TCaja caja;
  caja.Icono = QMessageBox::Warning;
  caja.Texto = "Primera <b>línea</b>\rSegunda";
  caja.Botones = {TBotonCaja::Propio("Sobrescribir", QMessageBox::DestructiveRole),
                  TBotonCaja::De(QMessageBox::No), TBotonCaja::De(QMessageBox::Cancel)};
  caja.PorDefecto = 1;
  caja.Escape = 2;
  return caja;
}

TEST(CajaMensaje, EachWayOfClosingItGivesItsButton) {
  const struct {
    const char* como;
    std::function<void(QWidget*)> cierra;
    std::size_t boton;
  } casos[] = {
      {"Enter", [](QWidget* c) { prueba::PulsaTecla(c, Qt::Key_Return); }, 1},
      {"Esc", [](QWidget* c) { prueba::PulsaTecla(c, Qt::Key_Escape); }, 2},
      {"the close box", [](QWidget* c) { c->windowHandle()->close(); }, 2},
      {"our own button", [](QWidget* c) { prueba::PulsaBoton(c, "Sobrescribir"); }, 0},
      {"a standard one", [](QWidget* c) { prueba::PulsaBotonEstandar(c, QMessageBox::Cancel); }, 2},
  };
  for (const auto& caso : casos) {
    // No button has position 99, so an answer that was never given cannot match a case.
    std::size_t respuesta = 99;
    QString titulo, texto;
    prueba::ConModal([&] { respuesta = ostrel::MuestraCaja(Tres()); },
                     [&](QWidget* caja) {
                       // Title and text are read before the box is closed, because MuestraCaja
                       // gives back a position and nothing else.
                       titulo = caja->windowTitle();
                       texto = prueba::TextoDeCaja(caja);
                       caso.cierra(caja);
                     });
    EXPECT_EQ(respuesta, caso.boton) << caso.como;
    EXPECT_EQ(titulo, "Ostrel") << caso.como;
    // The tag stays visible as typed, and "\r" has become a line break.
    EXPECT_EQ(texto, "Primera <b>línea</b>\nSegunda") << caso.como;
  }
}

TEST(CajaMensaje, TheSeamAnswersWithoutABox) {
  std::vector<std::string> vistas;
  ostrel::RespondeCajas([&](const TCaja& caja) {
    vistas.push_back(caja.Texto);
    return std::size_t{0};
  });
  int modales = prueba::ModalesDurante([&] { EXPECT_EQ(ostrel::MuestraCaja(Tres()), 0U); });
  // The responder refers to `vistas`, a local of this test, so it is taken out before the test
  // ends; left in place, it would also answer the boxes of later tests.
  ostrel::RespondeCajas({});
  EXPECT_EQ(modales, 0);
  // The responder gets the text as the caller wrote it, "\r" included, not as a box would show it.
  EXPECT_EQ(vistas, std::vector<std::string>{"Primera <b>línea</b>\rSegunda"});
}

}  // namespace
