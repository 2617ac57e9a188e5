// Notices missed while the program was closed: one box after the due alert lists them, once,
// and a sleep of days with the window open tells them at the new day.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>

#include "apoyo_ventana.h"
#include "avisos/obj_avisos.h"
#include "modal.h"
#include "ventanas/comun/pitido.h"
#include "ventanas/principal/caja_perdidos.h"

namespace prueba {
namespace {

using namespace std::chrono;

constexpr ostrel::TFecha F(int a, unsigned m, unsigned d) { return year{a} / month{m} / day{d}; }

// Each Arranca stands for one run of the program on a chosen day. Runs on the same carpeta follow
// one another, so a later one tells what passed since the earlier. A notice with lead n is due on
// the n days ending at its date: 12/01 with 1 only on the 12th, 21/01 with 3 from the 19th. One
// whose days all fall between two runs is missed.
class Perdidos : public TPruebaVentana {
 protected:
  // Opens the window on `dia`, shows it and answers every box; returns their texts.
  QStringList Arranca(ostrel::TFecha dia) {
    std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
    // Building, showing and the event rounds all run inside the capture, since a box queued for
    // later would otherwise open with nobody to answer it.
    const QStringList cajas = CajasDurante([&] {
      ventana = Abre(carpeta, [dia] { return dia; });
      ventana->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    });
    ventana->close();
    return cajas;
  }
  TCarpetaDatos carpeta;
};

TEST_F(Perdidos, AfterTheDueAlertOnceAndNeverAgain) {
  // On the 20th only the 12/01 notice is missed: 10/01 was due in the first run and 21/01 is due
  // now. By 1 April the monthly one has come on 31/01, 28/02 and 31/03, hence 3 times.
  carpeta.Escribe({Aviso(12, 1, 2027, 1, false, 0, 0, "Pagar el seguro"),
                   Aviso(10, 1, 2027, 1, false, 0, 0, "Visto el día 10"),
                   Aviso(21, 1, 2027, 3, false, 0, 0, "En plazo hoy"),
                   Aviso(31, 12, 2026, 1, true, 1, 2, "Alquiler")});
  const std::string antes = carpeta.Bytes();
  EXPECT_EQ(Arranca(F(2027, 1, 10)), QStringList{"Hay 1 aviso en el límite."});
  const std::size_t pitidos = ostrel::PitidosDados();
  EXPECT_EQ(Arranca(F(2027, 1, 20)),
            (QStringList{"Hay 1 aviso en el límite.",
                         "Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:\n"
                         "12/01/2027  Pagar el seguro"}));
  EXPECT_EQ(ostrel::PitidosDados(), pitidos + 1) << "one beep for both boxes";
  EXPECT_EQ(Arranca(F(2027, 1, 20)), QStringList{"Hay 1 aviso en el límite."}) << "told twice";
  // Without a due alert the box has its own beep; the monthly one on each month's last day.
  EXPECT_EQ(Arranca(F(2027, 4, 1)),
            (QStringList{"Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:\n"
                         "31/03/2027  Alquiler  (3 veces, hasta esta fecha)"}));
  // One beep for each of the two runs on the 20th and one for April's.
  EXPECT_EQ(ostrel::PitidosDados(), pitidos + 3);
  EXPECT_EQ(carpeta.Bytes(), antes) << "the data file was written";
}

TEST_F(Perdidos, AtMostAScreenfulThenHowManyMore) {
  std::vector<ostrel::TAviso> avisos{Aviso(1, 1, 2027, 1, true, 1, 0, "Diario")};
  for (int i = 1; i < 50; ++i)
    avisos.push_back(Aviso(5, 3, 2027, 1, false, 0, 0, QString("Uno %1").arg(i).toStdString()));
  carpeta.Escribe(avisos);
  Arranca(F(2027, 1, 1));
  const QStringList cajas = Arranca(F(2027, 12, 31));  // 2 January to 30 December
  ASSERT_EQ(cajas.size(), 2);                          // today's is due
  const QStringList lineas = cajas[1].split('\n');
  ostrel::TfrmPrgOstrel ventana(carpeta.Datos(), [] { return F(2027, 12, 31); });
  const auto caben = static_cast<qsizetype>(ostrel::LineasQueCaben(ventana));
  // The heading, the notices that fit and the closing count: if 20 fit, that is 22 lines, the last
  // "y 30 más."
  ASSERT_EQ(lineas.size(), caben + 2);
  EXPECT_EQ(lineas[0], "Mientras Ostrel no estaba abierto pasó el plazo de 50 avisos:");
  // The daily notice stands first in the list, but its last missed day is 30/12, so the March ones
  // come before it.
  EXPECT_EQ(lineas[1], "05/03/2027  Uno 1");
  EXPECT_EQ(lineas.back(), QString("y %1 más.").arg(50 - caben));
}

// A daily notice after a year away is one line of its own, however often it came.
TEST_F(Perdidos, ARepeatingNoticeIsOneLine) {
  carpeta.Escribe({Aviso(1, 1, 2027, 1, true, 1, 0, "Diario")});
  Arranca(F(2027, 1, 1));
  // 2027 has 365 days; less 1 January, already seen, and 31 December, due now, that leaves 363.
  // value(1) passes over the due alert and gives an empty text if there is no second box.
  EXPECT_EQ(Arranca(F(2027, 12, 31)).value(1),
            "Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:\n"
            "30/12/2027  Diario  (363 veces, hasta esta fecha)");
}

TEST_F(Perdidos, ASleepOfDaysWithTheWindowOpenTellsThemAtTheNewDay) {
  carpeta.Escribe({Aviso(12, 1, 2027, 1, false, 0, 0, "Pagar")});
  // The window's clock holds this by reference, so assigning to it moves the day; declared first,
  // it outlives the window.
  ostrel::TFecha hoy = F(2027, 1, 10);
  auto ventana = Abre(carpeta, [&hoy] { return hoy; });
  EXPECT_EQ(Muestra(*ventana), "");
  hoy = F(2027, 1, 15);
  QStringList cajas = CajasDurante([&] {
    QEvent activacion(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &activacion);
    QCoreApplication::processEvents();
  });
  EXPECT_EQ(cajas, QStringList{"Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:\n"
                               "12/01/2027  Pagar"});
}

}  // namespace
}  // namespace prueba

namespace prueba {
namespace {

TEST(AvisoPerdidos, TheDesktopAlertSaysThemAfterTheDueOnesOrAsItsSummary) {
  ostrel::TObjAvisos avisos;
  avisos.Inicializa(ostrel::MaxAvisos);
  avisos.Anade(Aviso(12, 1, 2027, 1, false, 0, 0, "Pagar"));
  const ostrel::TPerdidos perdidos = ostrel::AvisosPerdidos(avisos, F(2027, 1, 10), F(2027, 1, 20));
  const QString cabecera = "Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:";

  // A summary already there stays, and the heading goes in among the lines, ahead of the missed
  // notices.
  ostrel::TAvisoEscritorio conEnLimite{"Hay 1 aviso en el límite.", {"21/01/2027  Cita"}};
  ostrel::AnadePerdidos(conEnLimite, perdidos);
  EXPECT_EQ(conEnLimite.Resumen, "Hay 1 aviso en el límite.");
  EXPECT_EQ(conEnLimite.Lineas, (QStringList{"21/01/2027  Cita", cabecera, "12/01/2027  Pagar"}));

  // With nothing due, the heading becomes the summary and is not repeated as a line.
  ostrel::TAvisoEscritorio solo;
  ostrel::AnadePerdidos(solo, perdidos);
  EXPECT_EQ(solo.Resumen, cabecera);
  EXPECT_EQ(solo.Lineas, QStringList{"12/01/2027  Pagar"});
}

}  // namespace
}  // namespace prueba
