// "Importar iCalendar...": the file picked in the chooser, what a notice cannot hold listed in
// one box before anything is added, the rest added as the user's own inserts are.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <fstream>

#include "apoyo_ventana.h"
#include "controles.h"
#include "modal.h"

namespace prueba {
namespace {

constexpr const char* Calendario =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//prueba//ES\r\n"
    "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20240401\r\nSUMMARY:Dentista\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P2D\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20240410\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO,TH\r\nSUMMARY:Gimnasio\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:3\r\nDUE;VALUE=DATE:20240501\r\nRRULE:FREQ=YEARLY\r\n"
    "SUMMARY:Cumpleaños de Begoña\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n";

class ImportarIcs : public TPruebaVentanaAbierta {
 protected:
  void SetUp() override {
    AbreCon({Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos")});
    std::ofstream(calendario, std::ios::binary) << Calendario;
  }
  // The menu item, the chooser answered as a person would: the name typed, Enter.
  void Importa() {
    ConModal([&] { Control<QAction>(*ventana, "popImportarIcs")->trigger(); },
             [&](QWidget* modal) {
               auto* dialogo = qobject_cast<QFileDialog*>(modal);
               ASSERT_NE(dialogo, nullptr) << modal->metaObject()->className();
               auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
               ASSERT_NE(nombre, nullptr);
               nombre->setFocus();
               QTest::keyClicks(nombre, QString::fromStdString(calendario.string()));
               QTest::keyClick(nombre, Qt::Key_Return);
             });
  }
  std::filesystem::path calendario = carpeta.Carpeta() / "agenda.ics";
};

TEST_F(ImportarIcs, TheBoxListsWhatCannotBeANoticeAndTheRestIsAddedUnsaved) {
  TCajasRespondidas cajas([](const ostrel::TCaja&) { return 0; });  // "Añadir los demás"
  Importa();
  ASSERT_EQ(cajas.Vistas.size(), 1u);
  const ostrel::TCaja& caja = cajas.Vistas[0];
  EXPECT_NE(caja.Texto.find("No se pueden importar 1 de los 3"), std::string::npos) << caja.Texto;
  EXPECT_NE(caja.Texto.find("«Gimnasio»: la regla de repetición lleva BYDAY"), std::string::npos)
      << caja.Texto;
  ASSERT_EQ(caja.Botones.size(), 2u);
  EXPECT_EQ(caja.Botones[0].Texto, "Añadir los demás");
  EXPECT_EQ(caja.Botones[1].Texto, "No añadir nada");
  EXPECT_EQ(caja.Escape, 1u);
  const ostrel::TListaAvisos& lista = ventana->Lista();
  ASSERT_EQ(lista.NumAvisos(), 3);
  EXPECT_EQ(ostrel::TextoDelAviso(lista.Avisos().Aviso(2)), "Dentista");
  EXPECT_EQ(lista.Avisos().Aviso(2).Antelacion, 3);
  EXPECT_EQ(ostrel::TextoDelAviso(lista.Avisos().Aviso(3)), "Cumpleaños de Begoña");
  EXPECT_EQ(lista.Avisos().Aviso(3).Unidad, 3);
  EXPECT_TRUE(lista.NecesitaGuardar());  // saved at "Terminar", as an insert is
  EXPECT_EQ(carpeta.Bytes(), antes);
}

TEST_F(ImportarIcs, NoAddsNothing) {
  TCajasRespondidas cajas;  // Esc: "No añadir nada"
  Importa();
  ASSERT_EQ(cajas.Vistas.size(), 1u);
  EXPECT_EQ(ventana->Lista().NumAvisos(), 1);
  EXPECT_FALSE(ventana->Lista().NecesitaGuardar());
}

}  // namespace
}  // namespace prueba
