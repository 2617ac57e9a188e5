#pragma once
// The texts the windows show, built in one place. All UTF-8.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "aviso.h"
#include "fecha.h"
#include "fichero_datos.h"

namespace ostrel {

class TObjAvisos;
class TRejilla;

// Messages break lines with carriage returns alone.
inline constexpr char SaltoMensaje = '\r';

inline constexpr std::array<std::string_view, 4> SufijosUnidad = {" días", " semanas", " meses",
                                                                  " años"};

inline constexpr std::array<std::string_view, 4> CabecerasRejilla = {
    "Fecha", "Antelación", "Repetir cada...", "Texto del aviso"};

// 7 at width 2 gives "07"; a number wider than the width is written whole.
std::string NumeroConCeros(std::uint16_t numero, std::uint8_t anchura);

std::string TextoFecha(std::uint16_t dia, std::uint16_t mes, std::uint16_t ano);  // 05/03/2004
std::string TextoFecha(TFecha fecha);
// The notice's date as its row shows it: a day past its month's end as the month's last day.
// Throws TErrorFecha when it cannot be read.
std::string TextoFechaAviso(const TAviso& aviso);
std::string TextoAntelacion(const TAviso& aviso);  // "5 días"
std::string TextoRepeticion(const TAviso& aviso);  // "7 días", "(no repetir)"
std::string TextoDelAviso(const TAviso& aviso);    // the notice's text in UTF-8

std::string TextoTotal(std::uint16_t numAvisos);          // "TOTAL: 3 avisos."
std::string TextoAlertaEnLimite(std::uint16_t enLimite);  // "Hay 2 avisos en el límite."

// One line per due row, in grid order, for the desktop's notification: "22/03/2027  Cita", from
// the notice in the row's slot (row i shows slot i) as the row judged it.
std::vector<std::string> LineasEnLimite(const TObjAvisos& avisos, const TRejilla& rejilla);
// The notification's action that brings the window forward, where the desktop shows it.
inline constexpr std::string_view TextoAccionNotificacion = "Ver los avisos";
// What the user can say of a due alert: done for this time, or not again until tomorrow.
inline constexpr std::string_view TextoAccionHecho = "Hecho";
inline constexpr std::string_view TextoAccionManana = "Mañana";

// The total line's tooltip: "Fichero de datos: /home/ana/.local/share/ostrel/Ostrel.DAT".
std::string TextoFicheroEnUso(const std::filesystem::path& fichero);

// The delete question, from the four texts of the row as shown.
std::string TextoConfirmacionBorrado(const TRejilla& rejilla, int fila);

// The non-empty texts joined by two carriage returns, in order.
std::string UneMensaje(std::string_view t1, std::string_view t2 = {}, std::string_view t3 = {},
                       std::string_view t4 = {}, std::string_view t5 = {});

inline constexpr std::string_view TextoLlenoPrimero = "Ya no caben más avisos.";
inline constexpr std::string_view TextoLlenoSegundo = "Amplie el máximo de avisos permitido.";
inline constexpr std::string_view TituloAplicacion = "Ostrel";
inline constexpr std::string_view TituloConfirmacion = "Confirmar";  // the delete question's
inline constexpr std::string_view TextoPreguntaGuardar = "¿Guardar los cambios?";
// An error that is none of the program's own.
inline constexpr std::string_view TextoErrorDesconocido = "Error desconocido";

// A second running copy on the same list.
std::string TextoOtraCopiaAbierta(const std::filesystem::path& fichero);
inline constexpr std::string_view TextoOtraCopia =
    "Esta lista de avisos está abierta en otra copia de Ostrel: aquí solo se puede consultar.";
inline constexpr std::string_view TextoOtraCopiaNoGuarda =
    "Esta lista de avisos está abierta en otra copia de Ostrel: esta copia no la guarda";

// Another program, not Ostrel, holds a lock on the data file; programa says which ("\"cat\",
// proceso 1234"), or is empty when the system does not.
std::string TextoOtroProgramaBloquea(const std::filesystem::path& fichero,
                                     const std::string& programa);
inline constexpr std::string_view TextoOtroPrograma =
    "Otro programa tiene bloqueado el fichero de datos: aquí solo se puede consultar.";
inline constexpr std::string_view TextoOtroProgramaNoGuarda =
    "Otro programa tiene bloqueado el fichero de datos: esta copia no lo guarda";

// A data file this user may read but not write (porque: why), opened read-only.
std::string TextoSoloLecturaAbierta(const std::filesystem::path& fichero, TSinEscritura porque);
inline constexpr std::string_view TextoSoloLectura =
    "El fichero de datos no se puede escribir: aquí solo se puede consultar.";

// What the file layer says when it refuses or fails (the classic code follows where there is
// one).
// "El fichero de datos "…" no es un fichero normal sino …": the refusal of a FIFO, a device…
std::string TextoNoEsFichero(const std::filesystem::path& ruta, std::string_view clase);
// A save whose new file is already in place but not confirmed on disk (the folder's flush
// failed after the new file was renamed over the old one): the file holds the new list.
inline constexpr std::string_view TextoNuevaSinConfirmar =
    "La lista nueva ya está en el fichero de datos, pero el sistema no ha confirmado que haya "
    "llegado al disco: si el equipo se apagara ahora, podría volver la lista anterior";
// The error of an in-place save that could not put the old file back: where the list is.
std::string TextoCopiaGuardada(const std::filesystem::path& copia);
// The refusal to write in place over a file larger than any list.
std::string TextoFicheroEnorme(const std::filesystem::path& ruta);
// The refusal of an in-place save whose safety copy has no safe place: not in the data file's
// folder (which cannot be written) and not in the user's (porque says why).
std::string TextoSinSitioParaCopia(const std::filesystem::path& carpeta, std::string_view porque);
// The refusal of an in-place save whose safety copy could only go to this user's own folder,
// while other users use the file: they would load a cut-short save without a word.
std::string TextoCopiaNoCompartida(const std::filesystem::path& carpeta);

// A save that a crash had cut short, completed at the start from its safety copy.
std::string TextoGuardadoCompletado(const std::filesystem::path& fichero);
std::string TextoCopiaApartada(const std::filesystem::path& fichero,
                               const std::filesystem::path& copia);
// The same for each reason a copy was not applied (TextoCopiaApartada for a changed file).
std::string TextoCopiaNoAplicada(const std::filesystem::path& fichero,
                                 const std::filesystem::path& copia, TMotivoApartada motivo);
// Something at a copy's name that none of the file's users wrote (dueno: who did; empty when it
// is no file at all).
std::string TextoCopiaAjena(const std::filesystem::path& fichero,
                            const std::filesystem::path& copia, const std::string& dueno);
// The last run ended before its accepted changes were saved: keep them (the default)?
std::string TextoRecuperar(const std::filesystem::path& fichero, std::uint16_t avisos);

// A change asked of a list whose data file was not loaded (unreadable, or refused).
std::string TextoNoCargado(const std::filesystem::path& fichero);

// The data file changed behind the program's back; the question's buttons.
std::string TextoCambiadoFuera(const std::filesystem::path& fichero);
inline constexpr std::string_view TextoSobrescribir = "Sobrescribir";
inline constexpr std::string_view TextoConservarFichero = "Conservar el fichero";

// An accepted change could not be kept for a recovery at `recuperacion`.
std::string TextoCambiosSinApuntar(const std::filesystem::path& recuperacion);

}  // namespace ostrel
