#pragma once
// The list of notices as the user works on it: the store, the grid rows that show it, the data
// file and the clock. It decides and says what happened; the windows ask the user and paint.
// Grid row i always shows store slot i.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aviso.h"
#include "aviso_modificado.h"
#include "cerrojo_datos.h"
#include "fichero_datos.h"
#include "marcas.h"
#include "obj_avisos.h"
#include "perdidos.h"
#include "recuperacion.h"
#include "rejilla.h"
#include "reloj.h"

namespace ostrel {

// Why a change is refused before anything is asked of the user.
enum class TNegativa {
  Ninguna,       // go ahead
  SinFila,       // no notice row is meant (the header row, or none)
  Llena,         // the list already holds FCapacidad notices
  Bloqueada,     // the load failed: no change could ever be saved over that file
  OtraCopia,     // another running copy owns this list: this one only shows it
  OtroPrograma,  // another program holds a lock on the data file: this copy only shows it
  SoloLectura    // the data file can be read but not written: this copy only shows it
};

// What opening the list has to tell the user.
struct TApertura {
  bool Cargada = true;         // false: the load failed; the list stays empty and barred
  std::string Error;           // why it failed, for the error box
  bool FechaIlegible = false;  // a notice's date cannot be read; its row is there, FechaIlegible
  std::uint16_t EnLimite = 0;  // rows inside their advance window
  bool OtraCopia = false;      // another running copy owns the list: opened read-only
  // Another program (not this one) holds a lock on the data file: opened read-only.
  bool OtroPrograma = false;
  std::string ProgramaQueBloquea;  // which, when the system says: "\"cat\", proceso 1234"
  // The data file can be read but this user may not write it: opened read-only.
  bool SoloLectura = false;
  TSinEscritura PorQueSoloLectura = TSinEscritura::Permisos;
  bool GuardadoCompletado = false;  // a save a crash had cut short was completed first
  TPerdidos Perdidos;               // due while the program was not judging this list
  // The safety copy of a save cut short, not applied (made for another state of the file):
  // kept here for the user.
  std::filesystem::path CopiaApartada;
  TMotivoApartada MotivoApartada = TMotivoApartada::Ninguno;  // why it was not applied
  // Something at a copy's name that none of the file's users wrote: never applied nor read.
  std::filesystem::path CopiaAjena;
  std::string DuenoCopiaAjena;  // who wrote it; empty when it is no file at all
  // Changes a run of this user left unsaved (it was killed, the display went away, the power
  // failed): how many notices that list holds. Offered with Recupera, refused with OlvidaCambios.
  std::optional<std::uint16_t> Recuperable;
};

// What judging the list against a new day found.
struct TNuevoDia {
  // Rows inside their window on the new day and not marked: each new occurrence alerts, as a
  // start that morning would.
  std::uint16_t NuevosEnLimite = 0;
  bool FechaIlegible = false;
  TPerdidos Perdidos;  // whole windows that passed since the last judging (a sleep of days)
};

class TListaAvisos {
 public:
  explicit TListaAvisos(TReloj reloj, std::uint16_t capacidad = MaxAvisos);
  ~TListaAvisos();
  TListaAvisos(const TListaAvisos&) = delete;
  TListaAvisos& operator=(const TListaAvisos&) = delete;

  // Loads the data file and builds one row per notice, judged against today. A failed load
  // is told in the result, never thrown. Opened for writing, the list takes the file's lock
  // first; when another running copy holds it, or the file can be read but not written, the
  // list is opened read-only instead.
  // The notices missed since the last day this user's program judged the list are found
  // first; opened for writing (the program, not a look from the login check or the listing),
  // today is kept as that day once the user has seen what it had to tell (JuicioVisto).
  TApertura Abre(const std::filesystem::path& fichero, TModoLectura modo = TModoLectura::Escritura);

  // Whether a notice may be inserted now (asked before the dialog opens).
  TNegativa PuedeInsertar() const;
  // Judges the notice against today, appends its row and stores it (rolled forward as its
  // row shows it). A date that cannot be read throws TErrorFecha with nothing changed.
  TNegativa Inserta(TAviso aviso);

  // Whether row r may be deleted (asked before the confirmation).
  TNegativa PuedeBorrar(int r) const;
  TNegativa Borra(int r);

  // Whether row r may be changed (asked before the dialog opens): as for deleting it.
  TNegativa PuedeModificar(int r) const { return PuedeBorrar(r); }
  // Puts the notice in row r's slot and row, judged against today as an insert is; nothing
  // moves. A notice that means what the slot already holds changes nothing, the modified flag
  // included. A date that cannot be read throws TErrorFecha with nothing changed.
  TNegativa Modifica(int r, TAviso aviso);
  // The same with what the dialog gave back laid over the slot's notice: only the fields the
  // user changed are taken from `delDialogo` (AvisoModificado).
  TNegativa Modifica(int r, const TAviso& delDialogo, const TCamposCambiados& cambiados);

  // The list becomes what the unsaved changes Abre found left it, rows judged against today;
  // a save still checks the data file is what those changes were made over.
  void Recupera();
  // The changes not saved are thrown away for good: nothing will offer them again.
  void OlvidaCambios();

  bool NecesitaGuardar() const { return FAvisos->Modificado(); }
  // Writes the store over the data file; throws the core's errors, the list unchanged.
  void Guarda();
  // Whether something else changed the data file since it was loaded or last saved: it now
  // holds other bytes, or it is there where there was none. A save would write over that.
  bool CambiadoFuera() const;

  // Judges every row again against today, exactly as a fresh start would: repeating notices
  // roll forward, the modified flag stays as it was. The current cell stays where it was.
  // What was missed between the last judging and today is found, and today kept once it is
  // seen, as Abre does.
  TNuevoDia Rejuzga();

  // The user has seen what the last judging had to tell (the box of missed notices answered,
  // or the list shown with none): its day is kept as the last judged one, so that a start that
  // dies before that tells it again. Empty, or once a run, why the day cannot be kept.
  std::string JuicioVisto();

  // An accepted change could not be kept on disk for a recovery (a full disk, a folder that
  // cannot be written): the list is still in memory and "Terminar" saves it as ever, but a crash
  // would lose it. Empty, or once a run, what to tell the user.
  std::string CambiosSinApuntar();

  // The user marks row r's due occurrence: done ("Hecho"), or not again today ("Mañana").
  // Only a row inside its window (or marked already) takes a mark; the data file is never
  // touched. Kept at once in the marks file: empty, or once a run, why it could not be.
  TNegativa PuedeMarcar(int r) const;
  std::string Marca(int r, TClaseMarca clase);
  // The same for everything the last alert told: every due row and every missed notice.
  std::string MarcaAlerta(TClaseMarca clase);
  const std::vector<TMarcaAviso>& Marcas() const { return FMarcas; }

  TFecha Hoy() const { return FReloj(); }
  const TReloj& Reloj() const { return FReloj; }
  // The day the rows were last all judged against.
  TFecha JuzgadaEl() const { return FJuzgadaEl; }

  std::uint16_t Capacidad() const { return FCapacidad; }
  const std::filesystem::path& FicheroDatos() const { return FFicheroDatos; }
  const TObjAvisos& Avisos() const { return *FAvisos; }
  TRejilla& Rejilla() { return FRejilla; }
  const TRejilla& Rejilla() const { return FRejilla; }
  std::uint16_t NumAvisos() const { return FAvisos->NumAvisos(); }
  std::uint16_t CuentaEnLimite() const;
  // Rows whose notice's date cannot be read (their state is FechaIlegible), in order.
  std::vector<int> FilasIlegibles() const;

 private:
  void PreparaRejilla();
  void ConstruyeFilas(TFecha hoy);
  TPerdidos BuscaPerdidos(std::optional<TFecha> juzgado, TFecha hoy) const;
  TNegativa NegativaPorBloqueo() const;
  void ApuntaCambios();
  void BuscaRecuperable(TApertura& apertura);
  void AplicaMarcas();
  void PonMarca(std::uint64_t huella, TFecha ocurrencia, TClaseMarca clase);
  std::string ApuntaMarcas();

  TReloj FReloj;
  std::uint16_t FCapacidad;
  std::filesystem::path FFicheroDatos;
  std::unique_ptr<TObjAvisos> FAvisos;  // 39 KB: off the stack
  TRejilla FRejilla;
  TFecha FJuzgadaEl{};
  TCerrojoDatos FCerrojo;
  TCerrojoDatos::TQuien FBloqueo = TCerrojoDatos::TQuien::Nadie;  // who holds the list if not us
  std::optional<TErrorSoloLectura> FSinEscritura;  // why the file was opened read-only
  bool FSinCarpeta = false;           // the per-user data folder of the file cannot be made
  bool FApuntaJuicio = false;         // opened for the user: the days it judges are kept
  std::optional<TFecha> FPorApuntar;  // judged, not yet seen by the user
  bool FSinJuicioDicho = false;       // told that the day cannot be kept
  // Owned and opened for the user: each accepted change is kept on disk until it is saved.
  bool FApuntaCambios = false;
  std::optional<TRecuperacion> FRecuperable;  // what Abre found left unsaved, until decided
  bool FSinApuntar = false;                   // a change could not be kept for a recovery
  bool FSinApuntarDicho = false;              // and the user was told
  std::vector<TMarcaAviso> FMarcas;           // this user's, read at the opening
  TPerdidos FPerdidos;                        // what the last judging found missed
  bool FSinMarcasDicho = false;               // told that the marks cannot be kept
};

}  // namespace ostrel
