// Start-up: the window's creation loads the data file and builds one row per notice.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <fstream>

#include "apoyo_ventana.h"
#include "avisos/errores.h"
#include "avisos/fichero_datos.h"
#include "avisos/fichero_datos_p.h"
#include "avisos/ficheros_lista.h"
#include "avisos/obj_avisos.h"
#include "avisos/rejilla.h"
#include "avisos/textos.h"
#include "carpeta_temporal.h"
#include "controles.h"
#include "modal.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/principal/rejilla_avisos.h"

namespace prueba {
namespace {

using ostrel::MarcaCaducado;
using ostrel::MarcaEnLimite;
using ostrel::MarcaNinguna;

// Tests here make their own folder, because the data file must be absent, empty, damaged or
// protected before the window is created.
class Arranque : public TPruebaVentana {};

TEST_F(Arranque, NoFileOrAnEmptyOneGivesTheUnfixedHeaderRowAlone) {
  // The first pass leaves the path absent, the second puts a file of zero bytes there. Both must
  // start alike, and the last check of the loop wants each path left as it was.
  for (const bool vacio : {false, true}) {
    SCOPED_TRACE(vacio ? "empty file" : "no file");
    TCarpetaDatos carpeta;
    if (vacio) std::ofstream(carpeta.Datos()).close();
    auto ventana = Abre(carpeta);
    EXPECT_EQ(ventana->windowTitle(), "Programa: \"Ostrel\"");
    EXPECT_EQ(ventana->Lista().FicheroDatos(), carpeta.Datos());
    EXPECT_EQ(ventana->Lista().Capacidad(), 150);
    // Row 0 is the header text. With no notices it isn't fixed, so the cursor can stand on it and
    // the separate header widget stays hidden.
    EXPECT_EQ(ventana->Rejilla().RowCount(), 1);
    EXPECT_EQ(ventana->Rejilla().FixedRows(), 0);
    EXPECT_EQ(ventana->Rejilla().Texto(3, 0), "Texto del aviso");
    EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 0 avisos.");
    EXPECT_EQ(ventana->Rejilla().Col(), 0);
    EXPECT_EQ(ventana->Rejilla().Row(), 0);
    EXPECT_FALSE(
        Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->horizontalHeader()->isVisible());

    Muestra(*ventana);
    QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(std::filesystem::exists(carpeta.Datos()), vacio) << "Terminar wrote a file";
  }
}

TEST_F(Arranque, DueExpiredAndOrdinaryRowsInStoreOrder) {
  TCarpetaDatos carpeta;
  // Today is 20/03/2024. The 22nd is 2 days ahead, within its 5 days; the 10th has passed; 20 June
  // is far outside. The weekly one moves from the 13th by 7 days to the 20th, today, within its 3
  // days.
  carpeta.Escribe({Aviso(22, 3, 2024, 5, false, 0, 0, "Cita"),
                   Aviso(10, 3, 2024, 5, false, 0, 0, "Pasado"),
                   Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"),
                   Aviso(13, 3, 2024, 3, true, 1, 1, "Semanal")});  // rolls to 20/03/2024
  auto ventana = Abre(carpeta);
  const ostrel::TRejilla& rejilla = ventana->Rejilla();
  ASSERT_EQ(rejilla.RowCount(), 5);
  EXPECT_EQ(rejilla.FixedRows(), 1);
  struct {
    const char* textos[4];
    ostrel::TMarca marca;
  } const filas[] = {
      {{"22/03/2024", "5 días", "(no repetir)", "Cita"}, MarcaEnLimite},
      {{"10/03/2024", "5 días", "(no repetir)", "Pasado"}, MarcaCaducado},
      {{"20/06/2024", "5 días", "(no repetir)", "Lejos"}, MarcaNinguna},
      {{"20/03/2024", "3 días", "1 semanas", "Semanal"}, MarcaEnLimite},
  };
  for (int fila = 1; fila <= 4; ++fila)
    for (int col = 0; col < 4; ++col) {
      // Grid row 0 holds the headings, so row n is compared with filas[n - 1].
      EXPECT_EQ(rejilla.Texto(col, fila), filas[fila - 1].textos[col]) << col << "," << fila;
      EXPECT_EQ(rejilla.Marca(col, fila), filas[fila - 1].marca) << col << "," << fila;
    }
  EXPECT_EQ(ventana->Avisos().Aviso(4).Dia, 20) << "the slot itself was rolled forward";
  // Moving a repeating notice forward while loading changes the slot but doesn't count as an edit
  // of the list.
  EXPECT_FALSE(ventana->Avisos().Modificado());
  // Rows 1 and 4 are counted; the expired row 2 is not.
  EXPECT_EQ(ventana->CuentaEnLimite(), 2);
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 4 avisos.");
  EXPECT_EQ(rejilla.Col(), 0);
  EXPECT_EQ(rejilla.Row(), 1);
  // The window hasn't been shown yet, so isVisible() would be false; isVisibleTo asks whether the
  // header would appear along with it.
  EXPECT_TRUE(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")
                  ->horizontalHeader()
                  ->isVisibleTo(ventana.get()));
  EXPECT_EQ(Muestra(*ventana, true), "Hay 2 avisos en el límite.");
}

TEST_F(Arranque, OneHundredFiftyNoticesAreAllBuiltCountedAndReachable) {
  TCarpetaDatos carpeta;
  std::vector<ostrel::TAviso> avisos;
  // This fills the list to its capacity of 150. Indexes 0, 3, ... 147 give 50 notices for 21
  // March, one day ahead; the others fall on 1 May, 42 days ahead and outside their 5 days.
  for (int i = 0; i < 150; ++i)  // every third one due
    avisos.push_back(Aviso(i % 3 == 0 ? 21 : 1, i % 3 == 0 ? 3 : 5, 2024, 5, false, 0, 0,
                           "Aviso " + std::to_string(i + 1)));
  carpeta.Escribe(avisos);
  auto ventana = Abre(carpeta);
  EXPECT_EQ(ventana->Rejilla().RowCount(), 151);
  EXPECT_EQ(ventana->CuentaEnLimite(), 50);
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 150 avisos.");
  EXPECT_EQ(Muestra(*ventana, true), "Hay 50 avisos en el límite.");
  EXPECT_TRUE(
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->verticalScrollBar()->isVisible());

  // Far down the list: row 148 holds notice 148, a due one.
  QTest::keyClick(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), Qt::Key_End,
                  Qt::ControlModifier);
  // Ctrl+End goes to the last row and also to the last column, which is why the column is 3
  // further down. Two steps up give row 148, built from index 147, a multiple of 3 and so due.
  EXPECT_EQ(ventana->Rejilla().Row(), 150);
  QTest::keyClick(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), Qt::Key_Up);
  QTest::keyClick(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), Qt::Key_Up);
  ASSERT_EQ(ventana->Rejilla().Row(), 148);
  const QImage imagen = Captura(*ventana);
  EXPECT_EQ(ventana->Rejilla().Col(), 3);
  const QRect actual =
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(3, 148);
  const QRect otra =
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(2, 148);
  // The selected cell must lie wholly inside the grid, which shows that moving the cursor scrolled
  // the list. It also keeps the pixel reads within the captured image.
  ASSERT_TRUE(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->rect().contains(actual));
  EXPECT_EQ(Fondo(imagen, actual), ventana->palette().color(QPalette::Active, QPalette::Highlight));
  // The neighbour in the same row stays white, so the highlight covers the current cell and not
  // the row. Its red pixels are the text of a due notice.
  EXPECT_EQ(Fondo(imagen, otra), QColor(Qt::white));
  EXPECT_GT(Tinta(imagen, otra, Qt::red), 0);
}

// The check itself: run as a user the file's permissions apply to.
void CompruebaFicheroDeSoloLectura() {
  TCarpetaDatos carpeta;
  // The list has to be written before the permission is taken away. The bytes read afterwards are
  // the reference for the last check.
  carpeta.Escribe(
      {Aviso(22, 3, 2024, 5, false, 0, 0, "Cita"), Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos")});
  prueba::QuitaPermisoEscritura(carpeta.Datos());
  const std::string antes = carpeta.Bytes();
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
  QString texto, titulo;
  // The box appears while the window is still being built, so Abre doesn't return until it is
  // answered. The window is declared outside the lambda to outlive it.
  const int cajas = ModalesDurante([&] { ventana = Abre(carpeta); },
                                   [&](QWidget* caja) {
                                     texto = TextoDeCaja(caja);
                                     titulo = caja->windowTitle();
                                     PulsaBoton(caja, "OK");
                                   });
  ASSERT_TRUE(ventana);
  // Shown read-only, the file and the reason said once, the caption marked as for another
  // copy's list.
  EXPECT_EQ(cajas, 1);
#ifdef _WIN32
  constexpr auto porque = ostrel::TSinEscritura::Atributo;
#else
  constexpr auto porque = ostrel::TSinEscritura::Permisos;
#endif
  EXPECT_EQ(texto, ostrel::QTextoMensaje(ostrel::TextoSoloLecturaAbierta(carpeta.Datos(), porque)));
  EXPECT_EQ(titulo, "Ostrel");
  // The caption's suffix marks the read-only state, while the rows and the total below are those
  // of a normal start: the header plus two notices.
  EXPECT_EQ(ventana->windowTitle(), "Programa: \"Ostrel\" (solo consulta)");
  EXPECT_EQ(ventana->Rejilla().RowCount(), 3);
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 2 avisos.");

  // The due notice is told as in any list.
  EXPECT_EQ(Muestra(*ventana, true), ostrel::QTextoMensaje(ostrel::TextoAlertaEnLimite(1)));
  // Closing must neither ask anything nor alter the file.
  QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(carpeta.Bytes(), antes);
}

#ifdef _WIN32
// The read-only attribute decides.
TEST_F(Arranque, ReadOnlyFileOpensReadOnlyAndSaysWhy) { CompruebaFicheroDeSoloLectura(); }
#else
// The file's own rights decide, for root too, who passes every access check: the case runs in
// this process and, as root, again as "nobody", in a child.
TEST_F(Arranque, ReadOnlyFileOpensReadOnlyAndSaysWhy) {
  CompruebaFicheroDeSoloLectura();
  // An ordinary user has already been covered by the run above, and this is also where the child
  // leaves. After a failure a second run would add nothing.
  if (::geteuid() != 0 || HasFailure()) return;
  // Getting here with the variable set means the child is still root; stopping now keeps it from
  // starting children of its own without end.
  ASSERT_EQ(std::getenv("OSTREL_PRUEBA_SIN_ROOT"), nullptr) << "child still runs as root";
  // A copy of this test program where that user can reach it, whatever folder it was built in.
  TCarpetaDatos carpeta;
  // mkdtemp creates folders with mode 0700, which another user can't enter; 0755 lets the child
  // reach the copy inside.
  ASSERT_EQ(::chmod(carpeta.Carpeta().c_str(), 0755), 0);
  const std::filesystem::path copia = carpeta.Carpeta() / "pruebas";
  std::filesystem::copy_file("/proc/self/exe", copia);
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    // The groups and the group id go first, because once setuid has given up root the process may
    // no longer change them. The child leaves with _exit so that it never runs the parent's test
    // clean-up. Codes 3 and 4 tell a failed change of user from a failed execl, which returns only
    // on error.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::setenv("OSTREL_PRUEBA_SIN_ROOT", "1", 1);
    ::setenv("HOME", "/tmp", 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::execl(copia.c_str(), copia.c_str(),
            "--gtest_filter=Arranque.ReadOnlyFileOpensReadOnlyAndSaysWhy",
            static_cast<char*>(nullptr));
    ::_exit(4);
  }
  int estado = 0;
  // The parent waits before carpeta goes out of scope, since its destructor removes the folder
  // with the program the child is running.
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  // A child ended by a signal has no exit status, so this is checked before the codes are read.
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_NE(WEXITSTATUS(estado), 3) << "could not become uid 65534";
  EXPECT_NE(WEXITSTATUS(estado), 4) << "could not start the copy as uid 65534";
  // GoogleTest's main result is 0 when the selected case passes and 1 when it fails, so neither
  // can be mistaken for 3 or 4.
  EXPECT_EQ(WEXITSTATUS(estado), 0) << "the case failed when run as an unprivileged user";
}
#endif

TEST_F(Arranque, UnreadableDatesAreToldOnceAfterEveryRowAndTheTotal) {
  TCarpetaDatos carpeta;
  // Month 13 in slot 2 and day 0 in slot 4 can't form dates. They sit among good notices to show
  // that loading goes on past a bad one.
  carpeta.Escribe(
      {Aviso(22, 3, 2024, 5, false, 0, 0, "Cita"), Aviso(1, 13, 2024, 5, false, 0, 0, "Mes trece"),
       Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"), Aviso(0, 1, 2024, 5, false, 0, 0, "Dia cero")});
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
  QString texto;
  const int cajas = ModalesDurante([&] { ventana = Abre(carpeta); },
                                   [&](QWidget* caja) {
                                     texto = TextoDeCaja(caja);
                                     PulsaBoton(caja, "OK");
                                   });
  ASSERT_TRUE(ventana);
  // Two dates are bad but one box is expected, so the errors are not told row by row.
  EXPECT_EQ(cajas, 1);
  EXPECT_EQ(texto, "Invalid argument to date encode.");
  const ostrel::TRejilla& rejilla = ventana->Rejilla();
  ASSERT_EQ(rejilla.RowCount(), 5);
  EXPECT_EQ(rejilla.Texto(3, 2), "Mes trece");
  // The row is kept, with its stored day, month and year written out as they are: 1, 13 and 2024.
  // With no real date to compare with today, it gets no mark.
  EXPECT_EQ(rejilla.Texto(0, 2), "01/13/2024");
  EXPECT_EQ(rejilla.Marca(0, 2), MarcaNinguna);
  EXPECT_EQ(rejilla.Texto(3, 3), "Lejos");
  EXPECT_EQ(rejilla.Marca(0, 1), MarcaEnLimite);
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 4 avisos.");
  // Only the notice of 22 March is due; the unreadable dates don't enter the count.
  EXPECT_EQ(Muestra(*ventana, true), "Hay 1 aviso en el límite.");
}

TEST_F(Arranque, LayoutOfTheWindow) {
  TCarpetaDatos carpeta;
  auto ventana = Abre(carpeta);
  EXPECT_EQ(ventana->size(), QSize(742, 473));
  // Equal minimum and maximum sizes mean the window can't be resized.
  EXPECT_EQ(ventana->minimumSize(), ventana->maximumSize());
  EXPECT_FALSE(ventana->windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(ventana->windowFlags() & Qt::WindowCloseButtonHint);
  struct {
    QWidget* control;
    QRect lugar;
    const char* texto;
  } const controles[] = {
      {Control<QPushButton>(*ventana, "btnInsertar"), {5, 5, 100, 25}, "Insertar Aviso..."},
      {Control<QPushButton>(*ventana, "btnSobreProg"), {264, 5, 110, 25}, "Sobre el Programa..."},
      {Control<QPushButton>(*ventana, "btnTerminar"), {645, 5, 90, 25}, "Terminar"},
      {Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), {5, 35, 729, 401}, ""},
      {Control<QLabel>(*ventana, "lblTotalAvisos"), {8, 440, 225, 17}, ""},
  };
  for (const auto& c : controles) {
    EXPECT_EQ(c.control->geometry(), c.lugar) << c.control->objectName().toStdString();
    // The cast gives null for the grid and the label, so their empty texts in the table are never
    // compared.
    if (auto* boton = qobject_cast<QPushButton*>(c.control)) {
      EXPECT_EQ(boton->text(), c.texto);
    }
  }
  Muestra(*ventana);
  // Offscreen's screen is 800 wide: only the designed top stays (placement has its own tests).
  EXPECT_EQ(ventana->frameGeometry().top(), 204);
  // The button has its place and text in the layout yet is hidden, which is why Tab passes over it
  // below.
  EXPECT_FALSE(Control<QPushButton>(*ventana, "btnSobreProg")->isVisible());
  // Tab order: Insertar, (hidden about button skipped), Terminar, the grid.
  Control<QPushButton>(*ventana, "btnInsertar")->setFocus();
  QTest::keyClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control<QPushButton>(*ventana, "btnTerminar"));
  QTest::keyClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"));
  // Column widths and row height, lines apart.
  const int anchos[] = {82, 61, 81, 477};
  // Row 0 is enough to measure the columns, and it exists even with an empty list.
  for (int col = 0; col < 4; ++col) {
    const QRect celda =
        Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(col, 0);
    EXPECT_EQ(celda.width(), anchos[col]);
    EXPECT_EQ(celda.height(), 18);
  }
  // right() is the last pixel of the cell, so + 1 would be the next pixel. Starting at + 2 leaves
  // exactly one for the line between the columns.
  EXPECT_EQ(
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(1, 0).left(),
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(0, 0).right() + 2);
  ventana->close();
}

// A save rewriting the file in place was cut short: its copy of the whole list is there at the
// next start, which completes the save, shows the list it wrote and says so.
TEST_F(Arranque, ASaveCutShortIsCompletedAtStartAndTold) {
  TCarpetaDatos carpeta;
  carpeta.Escribe(
      {Aviso(22, 3, 2024, 5, false, 0, 0, "Cita"), Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos")});
  // Taken while the file still holds both notices: its first 262 bytes are what the file must
  // contain once only the first notice is left, as the last byte comparison requires.
  const std::string lista = carpeta.Bytes().substr(0, 262);
  // A second link makes the save rewrite the file in place; its first write and the putting
  // back of the old bytes fail, so that its safety copy is left for the next start.
  std::filesystem::create_hard_link(carpeta.Datos(), carpeta.Datos().string() + ".enlace");
  {
    auto avisos = std::make_unique<ostrel::TObjAvisos>();
    avisos->Inicializa(ostrel::MaxAvisos);
    avisos->Carga(carpeta.Datos());
    // Removing notice 2 makes the interrupted save differ from the file on disk, so completing it
    // can be told apart from leaving the old list.
    avisos->Borra(2);
    // The hook is asked at each step of the save: a nonzero value makes that step fail and 0 lets
    // it proceed. Failing Escribir alone would still let the old bytes be put back.
    ostrel::FijaGanchoGuardado([](ostrel::TPasoGuardado paso) {
      return paso == ostrel::TPasoGuardado::Escribir || paso == ostrel::TPasoGuardado::Restaurar
                 ? 5
                 : 0;
    });
    EXPECT_THROW(avisos->Guarda(carpeta.Datos()), ostrel::TErrorEntradaSalida);
    // The hook must be gone before the window opens, or the writing that completes the save would
    // fail as well.
    ostrel::FijaGanchoGuardado(nullptr);
  }
  const std::filesystem::path copia = ostrel::FicherosDe(carpeta.Datos()).CopiaJunto();
  // Without this, the final check that the copy has disappeared could pass although none was ever
  // made.
  ASSERT_TRUE(std::filesystem::exists(copia));
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
  QStringList vistas = CajasDurante([&] { ventana = Abre(carpeta); });
  ASSERT_EQ(vistas.size(), 1);
  EXPECT_EQ(vistas[0], ostrel::QTextoMensaje(ostrel::TextoGuardadoCompletado(carpeta.Datos())));
  // The header and one notice: the window shows the list of the completed save, not the two
  // notices of the old file.
  EXPECT_EQ(ventana->Rejilla().RowCount(), 2);
  EXPECT_EQ(carpeta.Bytes(), lista);
  // Once the save is completed its copy is removed, so a later start doesn't find it again.
  EXPECT_FALSE(std::filesystem::exists(copia));
}

#ifndef _WIN32
// A FIFO where the data file should be: refused at once with a message naming it, never
// opened so that it could block; the window starts empty, and nothing is ever written there.
TEST_F(Arranque, AFifoAtTheDataPathIsRefusedAndTheWindowStartsEmpty) {
  TCarpetaDatos carpeta;
  ASSERT_EQ(::mkfifo(carpeta.Datos().c_str(), 0666), 0);
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
  QStringList vistas = CajasDurante([&] { ventana = Abre(carpeta); });
  ASSERT_EQ(vistas.size(), 1);
  EXPECT_EQ(vistas[0],
            ostrel::QTexto(
                ostrel::TextoNoEsFichero(carpeta.Datos(), "una tubería con nombre (FIFO)") + "."));
  EXPECT_EQ(ventana->Rejilla().RowCount(), 1);
  // Saving is blocked for the whole session, not just refused at load, and the click on Insertar
  // below meets that refusal.
  EXPECT_TRUE(ventana->Avisos().GuardadoBloqueado());
  Muestra(*ventana);
  vistas = CajasDurante(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::LeftButton); });
  EXPECT_EQ(vistas.size(), 1);  // the refusal, no dialog
  QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(ventana->isVisible());
  // The path must still be a FIFO at the end: closing the window neither replaced it with a
  // regular file nor removed it.
  EXPECT_TRUE(std::filesystem::is_fifo(carpeta.Datos()));
}
#endif  // FIFOs are POSIX

}  // namespace
}  // namespace prueba
