/*
 * Builds the Spanish texts the user reads: the cells of the grid, the totals and the messages
 * about the data file and its safety copies. The functions keep no state of their own and return a
 * new string; what happened is decided by the caller, who passes paths, reasons and counts. Paths
 * go through Utf8 and a notice's text through Cp1252AUtf8, so that the pieces joined are in one
 * encoding. Longer messages are put together by UneMensaje, which separates their paragraphs.
 */
#include "textos.h"

#include "cp1252.h"
#include "obj_avisos.h"
#include "rejilla.h"
#include "ruta_utf8.h"

namespace ostrel {

// Pads but never cuts: 7 with width 2 gives "07", while 123 with width 2 stays "123".
std::string NumeroConCeros(std::uint16_t numero, std::uint8_t anchura) {
  std::string texto = std::to_string(numero);
  // The comparison also guards the subtraction, which is unsigned and would wrap to a huge count
  // for a longer number.
  if (texto.size() < anchura) texto.insert(0, anchura - texto.size(), '0');
  return texto;
}

// Day, month, year: 5, 3 and 2024 give "05/03/2024". The numbers are not checked to be a real
// date.
std::string TextoFecha(std::uint16_t dia, std::uint16_t mes, std::uint16_t ano) {
  return NumeroConCeros(dia, 2) + "/" + NumeroConCeros(mes, 2) + "/" + NumeroConCeros(ano, 4);
}

// The year is narrowed to 16 unsigned bits, so this form is for years from 0 up.
std::string TextoFecha(TFecha fecha) {
  return TextoFecha(static_cast<std::uint16_t>(static_cast<unsigned>(fecha.day())),
                    static_cast<std::uint16_t>(static_cast<unsigned>(fecha.month())),
                    static_cast<std::uint16_t>(static_cast<int>(fecha.year())));
}

// Shows the date FechaEfectiva returns for the stored day, month and year, which need not be those
// three numbers as stored.
std::string TextoFechaAviso(const TAviso& aviso) {
  return TextoFecha(FechaEfectiva(aviso.Dia, aviso.Mes, aviso.Ano));
}

// The first suffix is used whatever the notice's Unidad says; that field goes with the repetition
// only.
std::string TextoAntelacion(const TAviso& aviso) {
  return std::to_string(aviso.Antelacion) + std::string(SufijosUnidad[0]);
}

std::string TextoRepeticion(const TAviso& aviso) {
  // With Repetir at 0, the count and the unit are not looked at, whatever they hold.
  if (aviso.Repetir == 0) return "(no repetir)";
  const std::string cuenta = std::to_string(aviso.Repeticion);
  // Unidad comes from the notice and may lie outside the table, so it is checked before it is used
  // as an index. An unknown unit is shown by its number and the row can still be read.
  if (aviso.Unidad >= SufijosUnidad.size())
    return cuenta + " (unidad " + std::to_string(aviso.Unidad) + " desconocida)";
  return cuenta + std::string(SufijosUnidad[aviso.Unidad]);
}

// The notice's text is in code page 1252 and the literals it is joined to are UTF-8; without the
// conversion, accented letters would come out broken.
std::string TextoDelAviso(const TAviso& aviso) { return Cp1252AUtf8(TextoAviso(aviso)); }

std::string TextoTotal(std::uint16_t numAvisos) {
  return "TOTAL: " + std::to_string(numAvisos) + " avisos.";
}

// The plural "s" comes only above one: 1 gives "Hay 1 aviso en el límite." and 3 gives "Hay 3
// avisos en el límite."
std::string TextoAlertaEnLimite(std::uint16_t enLimite) {
  return "Hay " + std::to_string(enLimite) + " aviso" + (enLimite > 1 ? "s" : "") +
         " en el límite.";
}

// One line for each due row, by the same test as CuentaEnLimite, so the number of lines agrees
// with that count for the same grid.
std::vector<std::string> LineasEnLimite(const TObjAvisos& avisos, const TRejilla& rejilla) {
  std::vector<std::string> lineas;
  for (int fila = 1; fila < rejilla.RowCount(); ++fila)
    if (Rasgos(rejilla.Estado(fila)).EnLimite) {
      // The row number is also the notice's number, since row 0 is the header. The grid must
      // therefore show the list in its present order, or the line would describe another notice.
      const TAviso& aviso = avisos.Aviso(static_cast<std::uint16_t>(fila));
      lineas.push_back(TextoFechaAviso(aviso) + "  " + TextoDelAviso(aviso));
    }
  return lineas;
}

std::string TextoFicheroEnUso(const std::filesystem::path& fichero) {
  return "Fichero de datos: " + Utf8(fichero);
}

std::string TextoOtraCopiaAbierta(const std::filesystem::path& fichero) {
  return UneMensaje(
      "Otra copia de Ostrel ya tiene abierto el fichero de datos \"" + Utf8(fichero) + "\".",
      "Esta copia abre la lista de avisos solo para consultar: aquí no se puede insertar, "
      "modificar, borrar ni guardar.");
}

std::string TextoOtroProgramaBloquea(const std::filesystem::path& fichero,
                                     const std::string& programa) {
  // With no program name the text admits that the other program may be on another computer, as a
  // lock on a network folder can be. Both forms end in a comma because the sentence goes on below.
  const std::string quien =
      programa.empty() ? "Otro programa, que no es Ostrel (en este equipo o, si el fichero está "
                         "en una carpeta de red, en otro),"
                       : "Otro programa, que no es Ostrel (" + programa + "),";
  return UneMensaje(quien + " tiene bloqueado el fichero de datos \"" + Utf8(fichero) + "\".",
                    "Esta copia abre la lista de avisos solo para consultar: aquí no se puede "
                    "insertar, modificar, borrar ni guardar. Cierre ese programa y vuelva a abrir "
                    "Ostrel para cambiar la lista.");
}

std::string TextoSoloLecturaAbierta(const std::filesystem::path& fichero, TSinEscritura porque) {
  // Holds only the end of the sentence, after the colon. A new value of TSinEscritura needs its
  // own case here, or the message would give no cause.
  std::string_view causa;
  switch (porque) {
    case TSinEscritura::Permisos:
      causa = "no tiene permiso para escribir en él";
      break;
    case TSinEscritura::Disco:
      causa = "está en un disco o una carpeta que solo se puede leer";
      break;
    case TSinEscritura::Atributo:
      causa = "tiene el atributo de solo lectura";
      break;
  }
  return UneMensaje("El fichero de datos \"" + Utf8(fichero) +
                        "\" se puede leer pero no escribir: " + std::string(causa) + ".",
                    "Esta copia abre la lista de avisos solo para consultar: aquí no se puede "
                    "insertar, modificar, borrar ni guardar.");
}

// The text ends without a full stop, as do those of the next four functions, while the messages
// that pass through UneMensaje close their sentences. Keep the difference when rewording.
std::string TextoNoEsFichero(const std::filesystem::path& ruta, std::string_view clase) {
  return "El fichero de datos \"" + Utf8(ruta) + "\" no es un fichero normal sino " +
         std::string(clase) + ": no se ha leído y no se guardará en él ningún cambio";
}

// porque is placed right after "y", so it has to be a clause that finishes the sentence, not a
// sentence of its own.
std::string TextoSinSitioParaCopia(const std::filesystem::path& carpeta, std::string_view porque) {
  return "El fichero de datos no se ha cambiado: la copia de seguridad que protege este guardado "
         "no cabe en su carpeta \"" +
         Utf8(carpeta) + "\", que no se puede escribir, y " + std::string(porque);
}

// Explains why the personal folder is not used instead: the other users of the file could not find
// the copy there if the save stopped halfway. The two ways out offered both lead to a folder where
// the copy can stay beside the file.
std::string TextoCopiaNoCompartida(const std::filesystem::path& carpeta) {
  return "El fichero de datos no se ha cambiado: otros usuarios lo usan, y su carpeta \"" +
         Utf8(carpeta) +
         "\" no se puede escribir, así que la copia de seguridad que protege este guardado solo "
         "podría quedar en su carpeta de datos personal, donde ellos no la encontrarían si el "
         "guardado quedara a medias. Para guardar, pida permiso de escritura en esa carpeta a "
         "quien la administra, o guarde la lista en una carpeta suya";
}

// Tells the user the list is whole in the copy and will be put back at the next opening, so it
// fits only when that copy has been kept.
std::string TextoCopiaGuardada(const std::filesystem::path& copia) {
  return "El fichero de datos puede haber quedado incompleto; la lista de avisos entera está en la "
         "copia de seguridad \"" +
         Utf8(copia) + "\" y se repondrá al volver a abrir el programa";
}

std::string TextoFicheroEnorme(const std::filesystem::path& ruta) {
  return "El fichero de datos \"" + Utf8(ruta) +
         "\" es mayor que cualquier lista de avisos: no se ha escrito sobre él";
}

std::string TextoGuardadoCompletado(const std::filesystem::path& fichero) {
  return "El último guardado del fichero de datos \"" + Utf8(fichero) +
         "\" quedó a medias; se ha terminado ahora con la copia de seguridad que lo guardaba "
         "entero.";
}

// The count is the length of the list with the changes in it, not the number of changes.
std::string TextoRecuperar(const std::filesystem::path& fichero, std::uint16_t avisos) {
  return UneMensaje(
      "La última vez Ostrel terminó sin guardar los cambios hechos en la lista de "
      "avisos del fichero de datos \"" +
          Utf8(fichero) + "\"; con ellos la lista tiene " + std::to_string(avisos) + " avisos.",
      "¿Recuperar esos cambios? Si responde No, se pierden para siempre.");
}

std::string TextoNoCargado(const std::filesystem::path& fichero) {
  return "El fichero de datos \"" + Utf8(fichero) +
         "\" no se ha cargado, como se dijo al abrir Ostrel, y no se escribirá sobre él: aquí "
         "solo se puede consultar.";
}

std::string TextoCopiaApartada(const std::filesystem::path& fichero,
                               const std::filesystem::path& copia) {
  return UneMensaje("Un guardado del fichero de datos \"" + Utf8(fichero) +
                        "\" quedó a medias, pero el fichero ha cambiado después: su copia de "
                        "seguridad no se ha aplicado y el fichero se abre tal como está.",
                    "La lista de esa copia de seguridad se conserva en \"" + Utf8(copia) + "\".");
}

// The reasons differ in what the user can still expect: a copy from an earlier version is called a
// list of notices, a damaged one is said to be unreadable. Both warn that the file opened may be
// the half-finished save.
std::string TextoCopiaNoAplicada(const std::filesystem::path& fichero,
                                 const std::filesystem::path& copia, TMotivoApartada motivo) {
  switch (motivo) {
    case TMotivoApartada::VersionAnterior:
      return UneMensaje(
          "Un guardado del fichero de datos \"" + Utf8(fichero) +
              "\" quedó a medias con una versión anterior de Ostrel, cuya copia de seguridad no "
              "dice para qué fichero se hizo: no se ha aplicado y el fichero se abre tal como "
              "está, que puede ser el guardado a medias.",
          "La lista de esa copia de seguridad se conserva en \"" + Utf8(copia) + "\".");
    case TMotivoApartada::Estropeada:
      return UneMensaje("Un guardado del fichero de datos \"" + Utf8(fichero) +
                            "\" pudo quedar a medias, y su copia de seguridad está estropeada "
                            "(incompleta o cambiada): no se ha aplicado y el fichero se abre tal "
                            "como está, que puede ser el guardado a medias.",
                        "Esa copia, que no se puede leer como lista de avisos, se conserva tal "
                        "como estaba en \"" +
                            Utf8(copia) + "\".");
    // Any other reason gets the text that says the file changed after the save that stopped.
    default:
      return TextoCopiaApartada(fichero, copia);
  }
}

std::string TextoCopiaAjena(const std::filesystem::path& fichero,
                            const std::filesystem::path& copia, const std::string& dueno) {
  // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on "literal" + a temporary.
  std::string que = "no es un fichero normal";
  // An empty dueno means the copy's name is held by something that is not a normal file; otherwise
  // the owner is named as the reason for not reading it.
  if (!dueno.empty()) {
    que = "es del usuario ";
    que += dueno;
    que += ", que no puede escribir el fichero de datos (o la pueden cambiar otros que no pueden)";
  }
  std::string texto = "\"";
  texto += Utf8(copia);
  texto += "\" lleva el nombre de la copia de seguridad del fichero de datos \"";
  texto += Utf8(fichero);
  texto += "\", pero ";
  texto += que;
  texto += ": no se ha leído ni aplicado, y el fichero se abre tal como está.";
  return UneMensaje(texto, "No se volverá a avisar de ella.");
}

std::string TextoCambiadoFuera(const std::filesystem::path& fichero) {
  // Each line starts with the name of an answer and says what is lost by choosing it, so the names
  // have to match the choices the user is offered.
  std::string opciones =
      "Sobrescribir: se guarda esta lista de avisos y se pierden los cambios del otro programa.";
  opciones += SaltoMensaje;
  opciones += "Conservar el fichero: se termina sin guardar y se pierden los cambios hechos aquí.";
  opciones += SaltoMensaje;
  opciones += "Cancelar: no se guarda nada y el programa sigue abierto.";
  return UneMensaje("El fichero de datos \"" + Utf8(fichero) +
                        "\" ha cambiado desde que se abrió: otro programa lo ha modificado.",
                    opciones);
}

// Reads the four columns of the grid, so the user confirms the same words the row shows. It must
// be called before BorraFila, after which that row holds the next notice or is gone. A row outside
// the grid throws, from at().
std::string TextoConfirmacionBorrado(const TRejilla& rejilla, int fila) {
  std::string texto = "¿Borro el aviso?";
  texto += SaltoMensaje;
  texto += SaltoMensaje;
  texto += "Fecha: " + rejilla.Texto(0, fila) + SaltoMensaje;
  texto += "Antelación: " + rejilla.Texto(1, fila) + SaltoMensaje;
  texto += "Repetir: " + rejilla.Texto(2, fila) + SaltoMensaje;
  texto += "Aviso: " + rejilla.Texto(3, fila);
  return texto;
}

std::string UneMensaje(std::string_view t1, std::string_view t2, std::string_view t3,
                       std::string_view t4, std::string_view t5) {
  std::string texto;
  // Empty parts are skipped together with their separator: "A", "" and "B" give "A\r\rB", and all
  // parts empty give an empty text.
  for (std::string_view parte : {t1, t2, t3, t4, t5}) {
    if (parte.empty()) continue;
    // Tested on the text so far, not on the part's position, so a message whose first part is
    // empty does not begin with a break.
    if (!texto.empty()) texto += "\r\r";
    texto += parte;
  }
  return texto;
}

// The first part is built without its full stop, which is added when the two are joined. The
// second tells the user the changes are still in the list and that this warning comes once.
std::string TextoCambiosSinApuntar(const std::filesystem::path& recuperacion) {
  std::string texto = "Los cambios no se han podido apuntar en \"";
  texto += Utf8(recuperacion);
  texto += "\" para recuperarlos si Ostrel se cierra de golpe";
  return UneMensaje(texto + ".",
                    "Siguen en la lista y se guardarán al terminar, como siempre; no se volverá a "
                    "avisar de ello.");
}

}  // namespace ostrel
