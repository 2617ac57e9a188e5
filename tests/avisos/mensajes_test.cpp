// Every message Ostrel can show, in one place: the code that builds it, when the user sees it,
// and its exact text, so its wording is read and reviewed together. A message added to the
// program gets its row here. Line breaks are the program's carriage returns ("\r").
// Vocabulary: "fichero de datos" is the file on the disk (with its path), "lista de avisos" the
// notices the user works on; "copia de Ostrel" is a running program, "copia de seguridad" the
// file a save keeps the whole list in while it writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "aviso_prueba.h"
#include "avisos/anade_fila.h"
#include "avisos/aviso_nuevo.h"
#include "avisos/errores.h"
#include "avisos/fichero_datos.h"
#include "avisos/ficheros_lista.h"
#include "avisos/obj_avisos.h"
#include "avisos/perdidos.h"
#include "avisos/rejilla.h"
#include "avisos/ruta_datos.h"
#include "avisos/textos.h"
#include "carpeta_temporal.h"

using namespace ostrel;
using namespace std::chrono;

namespace {

// Nothing in this file creates this path; it only has to appear in the messages. Several expected
// texts spell it out literally (the tooltip, the recovery file, the set-aside safety copy), so a
// change here has to be repeated in them.
const std::filesystem::path Fichero = "/home/ana/.local/share/ostrel/Ostrel.DAT";
// The same path between the double quotes most messages put round it, ready to be spliced into an
// expected text. It is written by hand and not derived from Fichero, so the two must change
// together. The total line's tooltip shows the path without quotes, which is why that row does not
// use it.
const std::string Ruta = "\"/home/ana/.local/share/ostrel/Ostrel.DAT\"";

// One row of a message table. The text is already built when the row is initialised, so the loop
// that checks a table only compares two strings; the first two fields serve to name the row when
// they differ.
struct TMensaje {
  // Not unique: TextoErrorFecha, TextoAvisosPerdidos and TextoOtroProgramaBloquea each head more
  // than one row, so a failure prints it together with the situation.
  const char* codigo;     // what builds it
  // A situation that starts with "..." carries on from the row above it, so those rows have to
  // stay next to each other to make sense.
  const char* situacion;  // when the user sees it
  // An owned string, because many rows build it from the what() of an exception that is gone once
  // the row's initialiser ends.
  std::string texto;      // as built
  // Written out independently of the builder, down to each "\r" and the final full stop. Where the
  // row goes through EnCajaDeError, this is the text with whatever the error box adds to it.
  std::string esperado;   // exactly
};

// The error box adds its full stop where due.
std::string EnCajaDeError(std::string_view texto) { return TextoCajaError(texto); }

// Builds the delete question from grid cells alone, with no list of notices behind them: the
// question repeats the texts shown in the row, so "5 días" and "(no repetir)" come back exactly as
// set here.
std::string Borrado() {
  TRejilla rejilla;
  // Two rows are the least that will do: row 0 is the fixed one and row 1 holds the notice, the
  // row that is filled and then asked about below.
  rejilla.SetRowCount(2);
  rejilla.SetFixedRows(1);
  // In column order: date, advance, repetition, text. The question labels them Fecha, Antelación,
  // Repetir and Aviso in that same order. The loop below reads one entry for each column up to
  // ColCount, so a new column needs its entry here.
  const char* textos[] = {"22/03/2024", "5 días", "(no repetir)", "Cita"};
  // The column comes first and the row second; swapped, the texts would not land in row 1.
  for (int col = 0; col < TRejilla::ColCount; ++col) rejilla.SetTexto(col, 1, textos[col]);
  return TextoConfirmacionBorrado(rejilla, 1);
}

// Takes the whole path to the notification's line: a notice goes into a list, the list is judged
// on a given day into grid rows, and the line is taken from the rows found due. The expected
// "22/03/2024  Cita" therefore depends on the judgement as well as on the wording.
std::string LineaEnLimite() {
  auto avisos = std::make_unique<TObjAvisos>();
  // The order matters from here on: the list is set up, then receives its notice, and only then is
  // turned into rows, since ConstruyeFilas can only show what the list already holds.
  avisos->Inicializa(MaxAvisos);
  // A one-off for 22 March 2024 with five days' advance; the false marks it as not repeating, and
  // the two zeros are its empty repetition.
  avisos->Anade(prueba::Aviso(22, 3, 2024, 5, false, 0, 0, "Cita"));
  TRejilla rejilla;
  // The day is passed in, not read from a clock, so the result is the same whenever the test runs.
  // Five days before 22 March is 17 March, so on the 20th the notice is inside its window; a day
  // outside it would leave no line to return.
  ConstruyeFilas(*avisos, rejilla, year{2024} / 3 / 20);
  // at(0) throws if no line came back, so a notice that is not judged due fails the test instead
  // of reading past the end of an empty result.
  return LineasEnLimite(*avisos, rejilla).at(0);
}

// Both arguments vary independently of the two notices stored below: total is the number the
// message announces, lineas the most lines it may list. With (1, 10) only Dentista is listed; with
// (2, 10) both are; with (5, 1) Dentista is listed and the rest become "y 4 más.", that is 5 - 1.
std::string Perdidos(std::size_t total, std::size_t lineas) {
  TPerdidos perdidos;
  // May be larger than the number of entries in Primeros: the row with 5 has only two stored, and
  // the remainder is still counted from this total.
  perdidos.Total = total;
  // The number after the date is how many times the notice was missed. A count of 1 adds nothing
  // to the line, while 30 gives "(30 veces, hasta esta fecha)", where the date shown is the last
  // one missed.
  perdidos.Primeros = {{year{2024} / 3 / 18, 1, 1, "Dentista"},
                       {year{2024} / 3 / 19, 30, 2, "Banco"}};
  // The limit belongs to the call and not to the stored data, so the same two entries serve for
  // the full list and for the one cut short.
  return TextoAvisosPerdidos(perdidos, lineas);
}

// Builds the whole table first and compares afterwards. Only texts shown in the error box pass
// through EnCajaDeError; the others are checked as their builder returns them. Messages that need
// a grid, a list or missed notices get them from the helpers above.
TEST(Mensajes, EveryMessageTheProgramCanShow) {
  // The array takes its size from its rows, so a new message needs only its row. Adjacent literals
  // join before any + applies, so a long text can be split over lines freely, but each piece next
  // to Ruta needs its own +. A builder that throws ends the test here, before any row is compared.
  const TMensaje mensajes[] = {
      // Start-up and the due alert.
      {"TituloAplicacion", "the caption of every message and error box",
       std::string(TituloAplicacion), "Ostrel"},
      {"TextoFicheroEnUso", "the total line's tooltip", TextoFicheroEnUso(Fichero),
       "Fichero de datos: /home/ana/.local/share/ostrel/Ostrel.DAT"},
      {"TextoCambiosSinApuntar",
       "after an accepted change that could not be kept for a recovery (a full disk), once",
       TextoCambiosSinApuntar(
           "/home/ana/.local/share/ostrel/Ostrel.DAT.0123456789abcdef.recuperacion"),
       "Los cambios no se han podido apuntar en "
       "\"/home/ana/.local/share/ostrel/Ostrel.DAT.0123456789abcdef.recuperacion\" para "
       "recuperarlos si Ostrel se cierra de golpe.\r\rSiguen en la lista y se guardarán al "
       "terminar, "
       "como siempre; no se volverá a avisar de ello."},
      {"TextoAlertaEnLimite(1)", "the window opens with one notice inside its advance window",
       TextoAlertaEnLimite(1), "Hay 1 aviso en el límite."},
      {"TextoAlertaEnLimite(3)", "... with three", TextoAlertaEnLimite(3),
       "Hay 3 avisos en el límite."},
      {"LineasEnLimite", "the desktop's notification of the due alert: one line a notice",
       LineaEnLimite(), "22/03/2024  Cita"},
      {"TextoAccionNotificacion", "the notification's button that brings the window forward",
       std::string(TextoAccionNotificacion), "Ver los avisos"},
      {"TextoAvisosPerdidos", "start-up after days closed: notices whose window passed",
       Perdidos(1, 10),
       "Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:\r18/03/2024  Dentista"},
      {"TextoAvisosPerdidos", "... a repeating notice missed many times: one line", Perdidos(2, 10),
       "Mientras Ostrel no estaba abierto pasó el plazo de 2 avisos:\r18/03/2024  Dentista\r"
       "19/03/2024  Banco  (30 veces, hasta esta fecha)"},
      {"TextoAvisosPerdidos", "... more than fit on the screen", Perdidos(5, 1),
       "Mientras Ostrel no estaba abierto pasó el plazo de 5 avisos:\r18/03/2024  Dentista\r"
       "y 4 más."},
      {"TextoErrorFecha", "a stored notice's date cannot be read (error box)",
       EnCajaDeError(TextoErrorFecha), "Invalid argument to date encode."},
      {"TextoGuardadoCompletado", "start-up completes a save a crash cut short",
       TextoGuardadoCompletado(Fichero),
       "El último guardado del fichero de datos " + Ruta +
           " quedó a medias; se ha terminado ahora con la copia de seguridad que lo guardaba "
           "entero."},
      {"TextoCopiaApartada",
       "start-up finds the safety copy of a save cut short, made for "
       "what the file held before it changed again: not applied",
       TextoCopiaApartada(Fichero,
                          "/home/ana/.local/share/ostrel/Ostrel.DAT.copia-de-seguridad-"
                          "a1b2c3"),
       "Un guardado del fichero de datos " + Ruta +
           " quedó a medias, pero el fichero ha cambiado después: su copia de seguridad no se ha "
           "aplicado y el fichero se abre tal como está.\r\rLa lista de esa copia de seguridad "
           "se conserva en "
           "\"/home/ana/.local/share/ostrel/Ostrel.DAT.copia-de-seguridad-a1b2c3\"."},
      {"TextoOtraCopiaAbierta", "start-up while another copy of Ostrel has the list open",
       TextoOtraCopiaAbierta(Fichero),
       "Otra copia de Ostrel ya tiene abierto el fichero de datos " + Ruta +
           ".\r\rEsta copia abre la lista de avisos solo para consultar: aquí no se puede "
           "insertar, modificar, borrar ni guardar."},
      {"TextoOtroProgramaBloquea", "start-up while a program that is not Ostrel locks the file",
       TextoOtroProgramaBloquea(Fichero, "vim, 4242"),
       "Otro programa, que no es Ostrel (vim, 4242), tiene bloqueado el fichero de datos " + Ruta +
           ".\r\rEsta copia abre la lista de avisos solo para consultar: aquí no se puede "
           "insertar, modificar, borrar ni guardar. Cierre ese programa y vuelva a abrir Ostrel "
           "para cambiar la lista."},
      {"TextoOtroProgramaBloquea", "... when it cannot be named",
       TextoOtroProgramaBloquea(Fichero, ""),
       "Otro programa, que no es Ostrel (en este equipo o, si el fichero está en una carpeta de "
       "red, en otro), tiene bloqueado el fichero de datos " +
           Ruta +
           ".\r\rEsta copia abre la lista de avisos solo para consultar: aquí no se puede "
           "insertar, modificar, borrar ni guardar. Cierre ese programa y vuelva a abrir Ostrel "
           "para cambiar la lista."},

      // A data file that cannot be loaded (error box at start-up).
      {"TextoDemasiadosAvisos", "the file holds more than 150 notices",
       EnCajaDeError(TextoDemasiadosAvisos),
       "El fichero de datos tiene más de 150 avisos y no se ha cargado; no se escribirá sobre "
       "él."},
      {"TextoNoEsFichero", "the path is a FIFO, a folder, a device",
       EnCajaDeError(TextoNoEsFichero(Fichero, "una tubería con nombre (FIFO)")),
       "El fichero de datos " + Ruta +
           " no es un fichero normal sino una tubería con nombre (FIFO): no se ha leído y no se "
           "guardará en él ningún cambio."},
      {"MensajeEntradaSalida(5)", "the file cannot be opened (its code alone, as it stands)",
       EnCajaDeError(TErrorEntradaSalida(5).what()), "File access denied."},
      {"MensajeEntradaSalida(2)", "...", EnCajaDeError(TErrorEntradaSalida(2).what()),
       "File not found."},
      {"MensajeEntradaSalida(3)", "...", EnCajaDeError(TErrorEntradaSalida(3).what()),
       "Invalid filename."},
      {"MensajeEntradaSalida(4)", "...", EnCajaDeError(TErrorEntradaSalida(4).what()),
       "Too many open files."},
      {"MensajeEntradaSalida(100)", "...", EnCajaDeError(TErrorEntradaSalida(100).what()),
       "Read beyond end of file."},
      {"MensajeEntradaSalida(101)", "...", EnCajaDeError(TErrorEntradaSalida(101).what()),
       "Disk full."},
      {"MensajeEntradaSalida(106)", "...", EnCajaDeError(TErrorEntradaSalida(106).what()),
       "Invalid numeric input."},
      {"MensajeEntradaSalida(32)", "any other code", EnCajaDeError(TErrorEntradaSalida(32).what()),
       "I/O error 32."},
      {"ConTextoDelSistema", "what is in the way of the path first, the system's text after",
       EnCajaDeError(ConTextoDelSistema("El fichero de datos " + Ruta +
                                            " es un bucle de enlaces simbólicos: ninguno lleva a "
                                            "un fichero",
                                        TErrorEntradaSalida(3).what())),
       "El fichero de datos " + Ruta +
           " es un bucle de enlaces simbólicos: ninguno lleva a un fichero. Error del sistema: "
           "Invalid filename."},

      // The commands.
      {"TextoLlenoPrimero, TextoLlenoSegundo", "Insertar with 150 notices",
       UneMensaje(TextoLlenoPrimero, TextoLlenoSegundo),
       "Ya no caben más avisos.\r\rAmplie el máximo de avisos permitido."},
      {"TextoNoCargado", "Insertar, Modificar or Borrar after a failed load",
       TextoNoCargado(Fichero),
       "El fichero de datos " + Ruta +
           " no se ha cargado, como se dijo al abrir Ostrel, y no se escribirá sobre él: aquí "
           "solo se puede consultar."},
      {"TextoOtraCopia", "Insertar, Modificar or Borrar in a copy that only shows the list",
       std::string(TextoOtraCopia),
       "Esta lista de avisos está abierta en otra copia de Ostrel: aquí solo se puede "
       "consultar."},
      {"TextoOtroPrograma", "... in a copy another program locks out",
       std::string(TextoOtroPrograma),
       "Otro programa tiene bloqueado el fichero de datos: aquí solo se puede consultar."},
      {"TituloConfirmacion", "the delete question's caption", std::string(TituloConfirmacion),
       "Confirmar"},
      {"TextoConfirmacionBorrado", "Borrar on a row: the question", Borrado(),
       "¿Borro el aviso?\r\rFecha: 22/03/2024\rAntelación: 5 días\rRepetir: (no repetir)\r"
       "Aviso: Cita"},
      {"TextoErrorFecha", "Aceptar on a date that cannot be read (error box)",
       EnCajaDeError(TextoErrorFecha), "Invalid argument to date encode."},
      {"TextoCaracteresNoGuardables", "a text the data file cannot hold (error box)",
       EnCajaDeError(TextoCaracteresNoGuardables),
       "El texto del aviso tiene caracteres que no se pueden guardar."},

      // The end of a run.
      {"TextoPreguntaGuardar", "closing other than with Terminar, with changes",
       std::string(TextoPreguntaGuardar), "¿Guardar los cambios?"},
      {"TextoCambiadoFuera", "Terminar after another program changed the file",
       TextoCambiadoFuera(Fichero),
       "El fichero de datos " + Ruta +
           " ha cambiado desde que se abrió: otro programa lo ha modificado.\r\r"
           "Sobrescribir: se guarda esta lista de avisos y se pierden los cambios del otro "
           "programa.\r"
           "Conservar el fichero: se termina sin guardar y se pierden los cambios hechos aquí.\r"
           "Cancelar: no se guarda nada y el programa sigue abierto."},
      {"TextoSobrescribir", "... its button", std::string(TextoSobrescribir), "Sobrescribir"},
      {"TextoConservarFichero", "... its button", std::string(TextoConservarFichero),
       "Conservar el fichero"},
      {"TextoFicheroBloqueado", "a save of a list whose file did not load (error box)",
       EnCajaDeError(TextoFicheroBloqueado),
       "El fichero de datos no se ha cargado; para no perder sus avisos, no se guardará ningún "
       "cambio."},
      {"TextoOtraCopiaNoGuarda", "a save in a copy that only shows the list (error box)",
       EnCajaDeError(TextoOtraCopiaNoGuarda),
       "Esta lista de avisos está abierta en otra copia de Ostrel: esta copia no la guarda."},
      {"TextoOtroProgramaNoGuarda", "a save in a copy another program locks out (error box)",
       EnCajaDeError(TextoOtroProgramaNoGuarda),
       "Otro programa tiene bloqueado el fichero de datos: esta copia no lo guarda."},
      {"TextoCopiaGuardada", "an in-place save that failed after its safety copy (error box)",
       EnCajaDeError(
           TErrorEntradaSalida(101, TextoCopiaGuardada("/home/ana/.Ostrel.DAT.copia")).what()),
       "El fichero de datos puede haber quedado incompleto; la lista de avisos entera está en la "
       "copia de seguridad \"/home/ana/.Ostrel.DAT.copia\" y se repondrá al volver a abrir el "
       "programa. Error del sistema: Disk full."},
      {"TextoSinSitioParaCopia",
       "an in-place save with no writable folder for its safety copy (error box)",
       EnCajaDeError(
           TErrorEntradaSalida(
               5, TextoSinSitioParaCopia("/srv/compartida",
                                         "no hay carpeta de datos del usuario: ni XDG_DATA_HOME ni "
                                         "HOME dan una ruta absoluta"))
               .what()),
       "El fichero de datos no se ha cambiado: la copia de seguridad que protege este guardado no "
       "cabe en su carpeta \"/srv/compartida\", que no se puede escribir, y no hay carpeta de "
       "datos del usuario: ni XDG_DATA_HOME ni HOME dan una ruta absoluta. Error del sistema: "
       "File access denied."},
      {"TextoFicheroEnorme", "an in-place save over a file larger than any list (error box)",
       EnCajaDeError(TextoFicheroEnorme(Fichero)),
       "El fichero de datos " + Ruta +
           " es mayor que cualquier lista de avisos: no se ha escrito sobre él."},
      {"TextoNuevaSinConfirmar", "a save whose new file is in place, not confirmed on disk",
       EnCajaDeError(ostrel::TErrorNuevaSinConfirmar(101, {}).what()),
       "La lista nueva ya está en el fichero de datos, pero el sistema no ha confirmado que haya "
       "llegado al disco: si el equipo se apagara ahora, podría volver la lista anterior. Error "
       "del sistema: Disk full."},
      {"TextoErrorDesconocido", "an error that is none of the program's (error box)",
       EnCajaDeError(TextoErrorDesconocido), "Error desconocido."},
  };
  // EXPECT and not ASSERT, so one run reports each row whose wording differs instead of stopping
  // at the first.
  for (const TMensaje& mensaje : mensajes)
    EXPECT_EQ(mensaje.texto, mensaje.esperado) << mensaje.codigo << ": " << mensaje.situacion;
}

#ifndef _WIN32
// The messages about what stands in the way of the file, built from what is on the disk.
TEST(Mensajes, TheWayToTheFile) {
  // A real folder is needed because these messages depend on what the disk holds: a loop of links
  // and a file standing where a folder should be.
  prueba::TCarpetaTemporal carpeta;
  // Puts a path between double quotes as the messages do. The temporary folder's path is not known
  // beforehand, so the expected texts are assembled with this instead of being written whole.
  const auto entre = [](const std::filesystem::path& ruta) { return "\"" + ruta.string() + "\""; };
  const std::filesystem::path bucle = carpeta / "Ostrel.DAT";
  // The target does not exist yet, which a symbolic link allows; the next link supplies it.
  std::filesystem::create_symlink(carpeta / "otro.DAT", bucle);
  // Closes the loop: Ostrel.DAT leads to otro.DAT and otro.DAT back to Ostrel.DAT, so following
  // either never reaches a file.
  std::filesystem::create_symlink(bucle, carpeta / "otro.DAT");
  // The unnamed stream is closed at the end of this statement, so the empty file is already on the
  // disk when the folder is checked. Its name has to match the folder in the path checked below.
  std::ofstream(carpeta / "ostrel") << "";  // where the per-user folder should be
  ::setenv("XDG_DATA_HOME", carpeta.Ruta().c_str(), 1);
  // The user's folder is worked out from the environment and then stored, so it has to be set
  // again after the variable changes; changing the variable alone would leave the earlier folder
  // in use.
  ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
  // Called here and not inside the table, because the table is built after the environment has
  // been put back. The parent of the path asked for is the plain file made above, so the folder
  // cannot be created, and the message names that path twice: as the folder wanted and as the
  // obstacle.
  const std::string sinCarpeta = CompruebaCarpetaDatos(carpeta / "ostrel" / "Ostrel.DAT");
  ::unsetenv("XDG_DATA_HOME");
  // The stored folder outlives this test, so it is worked out again without the variable;
  // otherwise later tests in the same process would still point into this temporary folder.
  ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
  // Neither text goes through EnCajaDeError, so both are expected without a final full stop. That
  // lets ObstaculoRuta's text be the first half of a longer message, as in the ConTextoDelSistema
  // row of the other table, where ". Error del sistema: " follows it.
  const TMensaje mensajes[] = {
      {"ObstaculoRuta", "the data file is a loop of symbolic links", ObstaculoRuta(bucle),
       "El fichero de datos " + entre(bucle) +
           " es un bucle de enlaces simbólicos: ninguno lleva a un fichero"},
      {"CompruebaCarpetaDatos", "the per-user data folder cannot be made", sinCarpeta,
       "No se puede crear la carpeta de datos " + entre(carpeta / "ostrel") + ": " +
           entre(carpeta / "ostrel") +
           " es un fichero, no una carpeta. La lista de avisos no se ha cargado y no se guardará "
           "ningún cambio"},
  };
  for (const TMensaje& mensaje : mensajes)
    EXPECT_EQ(mensaje.texto, mensaje.esperado) << mensaje.codigo << ": " << mensaje.situacion;
}
#endif

}  // namespace
