// A window left open into a new day: the rows are judged again as a fresh start would judge
// them, and the notices that came inside their window bring the beep and the alert once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "apoyo_ventana.h"
#include "controles.h"
#include "modal.h"
#include "ventanas/comun/pitido.h"

namespace prueba {
namespace {

using namespace std::chrono;

class NuevoDia : public TPruebaVentanaAbierta {
 protected:
  void SetUp() override {
    EXPECT_EQ(AbreCon({Aviso(25, 3, 2024, 5, false, 0, 0,
                             "En plazo desde el 21"),                 // due from the 21st on
                       Aviso(14, 3, 2024, 0, true, 1, 1, "Semanal"),  // shows 21/03 on the 20th
                       Aviso(10, 3, 2024, 5, false, 0, 0, "Pasado")},
                      [this] { return hoy; }),
              "")
        << "nothing is due on the first day";
    pitidos = ostrel::PitidosDados();
  }
  // The application comes back to the foreground; its queued look at the day runs at once.
  void Activa() {
    QEvent activacion(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &activacion);
    QCoreApplication::processEvents();
  }
  QString AlertaAlActivar() {
    QString texto;
    const int cajas = ModalesDurante([&] { Activa(); },
                                     [&](QWidget* caja) {
                                       texto = TextoDeCaja(caja);
                                       PulsaTecla(caja, Qt::Key_Return);
                                     });
    EXPECT_LE(cajas, 1);
    return texto;
  }

  ostrel::TFecha hoy{year{2024}, March, 20d};
  std::size_t pitidos = 0;
};

TEST_F(NuevoDia, TheSameDayChangesNothing) {
  EXPECT_EQ(AlertaAlActivar(), "");
  EXPECT_EQ(ostrel::PitidosDados(), pitidos);
  EXPECT_EQ(ventana->Rejilla().Texto(0, 2), "21/03/2024");
}

TEST_F(NuevoDia, ANewDayRollsTheRowsOnAndAlertsWhatIsDueAsAStartWould) {
  hoy = year{2024} / March / 22d;
  EXPECT_EQ(AlertaAlActivar(), "Hay 1 aviso en el límite.");
  EXPECT_EQ(ostrel::PitidosDados(), pitidos + 1);
  EXPECT_EQ(ventana->Rejilla().Marca(0, 1), ostrel::MarcaEnLimite);
  EXPECT_EQ(ventana->Rejilla().Texto(0, 2), "28/03/2024") << "the weekly notice rolls on";
  EXPECT_EQ(ventana->Rejilla().Marca(0, 3), ostrel::MarcaCaducado);
  EXPECT_FALSE(ventana->Lista().NecesitaGuardar()) << "as at a start, rolling is no change";

  // Once a day: the same day again stays quiet; a later day on which it is still due alerts
  // again, as a start that morning would.
  EXPECT_EQ(AlertaAlActivar(), "");
  hoy = year{2024} / March / 23d;
  EXPECT_EQ(AlertaAlActivar(), "Hay 1 aviso en el límite.");
  EXPECT_EQ(ostrel::PitidosDados(), pitidos + 2);

  QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(carpeta.Bytes(), antes) << "Terminar wrote the rolled dates";
}

TEST_F(NuevoDia, TheMinuteTimerFindsMidnightToo) {
  auto* temporizador = Control<QTimer>(*ventana, "tmrNuevoDia");
  EXPECT_TRUE(temporizador->isActive());
  EXPECT_LE(temporizador->interval(), 60 * 1000);
  hoy = year{2024} / March / 21d;
  temporizador->setInterval(1);
  QString texto;
  EsperaModalSobre(nullptr, [&](QWidget* caja) {
    texto = TextoDeCaja(caja);
    PulsaTecla(caja, Qt::Key_Return);
  });
  EXPECT_EQ(texto, "Hay 1 aviso en el límite.");
}

TEST_F(NuevoDia, NotWhileABoxIsOpenButAtTheNextLook) {
  int dentro = -1;
  ConModal([&] { ventana->btnSobreProgClick(); },
           [&](QWidget* caja) {
             hoy = year{2024} / March / 22d;
             dentro = ModalesDurante([&] { Activa(); });
             QTest::mouseClick(Control<QPushButton>(*caja, "btnOK"), Qt::LeftButton);
           });
  EXPECT_EQ(dentro, 0) << "no alert over the open box";
  EXPECT_EQ(ventana->Rejilla().Texto(0, 2), "21/03/2024");
  EXPECT_EQ(AlertaAlActivar(), "Hay 1 aviso en el límite.");
}

}  // namespace
}  // namespace prueba
