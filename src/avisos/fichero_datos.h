#pragma once
// The data file: loaded, saved and fingerprinted. The only code that touches the operating
// system's files; the algorithm is written once (fichero_datos.cpp, with the names of its own
// temporary files in fichero_comun.cpp) over a few system calls of each platform
// (fichero_sistema.h). Test hooks and those names: fichero_datos_p.h. The texts it throws:
// textos.h. Where the list's other files go: ficheros_lista.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "aviso.h"
#include "errores.h"

namespace ostrel {

inline constexpr std::size_t SinFichero = static_cast<std::size_t>(-1);

enum class TModoLectura {
  Escritura,   // the copy that owns the list: a read-only file is refused (root too)
  SoloLectura  // for tools and second copies that only look
};

// Why a data file that can be read may not be written.
enum class TSinEscritura {
  Permisos,  // its rights (or flags) keep this user from writing it; root too, for its mode
  Disco,     // it lies on a disk or a mount that is read-only
  Atributo   // Windows' read-only attribute
};

// A data file opened for writing that can only be read: the classic code of the refusal (5,
// "File access denied", as any other), and why.
class TErrorSoloLectura : public TErrorEntradaSalida {
 public:
  TErrorSoloLectura(int codigo, TSinEscritura porque)
      : TErrorEntradaSalida(codigo), FPorQue(porque) {}
  TSinEscritura PorQue() const { return FPorQue; }

 private:
  TSinEscritura FPorQue;
};

// What the data file was when it was read or written, to see a change made behind our back.
struct THuella {
  bool Existe = false;
  std::uint64_t Tamano = 0;
  std::int64_t Modificado = 0;  // modification time, in the system's finest unit
  std::uint64_t Suma = 0;       // a hash of every byte
  bool operator==(const THuella&) const = default;
};

// Why a safety copy found at the start was not applied.
enum class TMotivoApartada {
  Ninguno,
  FicheroCambiado,  // proven, but the file is another or holds other bytes since
  VersionAnterior,  // an earlier version's copy, which never said which file it was for
  Estropeada        // not proven whole: cut short or changed; no list can be read from it
};

// What the load did with the safety copy of an in-place save that was cut short.
struct TReparacion {
  bool Completada = false;  // the file held what the save left: the save was completed
  // A copy that was not applied is kept here for the user, the file left as it is: the list
  // it held (FicheroCambiado, VersionAnterior), or its bytes as they were (Estropeada).
  std::filesystem::path Apartada;
  TMotivoApartada Motivo = TMotivoApartada::Ninguno;
  // Something at a copy's name that none of the file's users could have written (or not a
  // file at all): never applied nor read, told once.
  std::filesystem::path Ajena;
  std::string DuenoAjena;  // who wrote it; empty when it is no file
};

// Reads the whole records of the file at ruta (through links) into destino, one record at a
// time. Returns SinFichero when there is no file (a directory counts as none). More than
// `maximo` records, or a path that is not a regular file (a FIFO, a device: never opened so
// that it could block), throws TErrorFicheroBloqueado before anything is read; other failures
// TErrorEntradaSalida; opened for writing, a file that can be read but not written throws
// TErrorSoloLectura. Opened for writing, it first puts right what an interrupted save of
// this program left: an in-place save is completed from its copy when the file holds exactly
// what that save left, the copy is set aside otherwise, and stale temporary files beside the
// file are removed. Opened read-only, such a file reads as the save would have left it, and
// nothing is written.
std::size_t LeeFicheroDatos(const std::filesystem::path& ruta, TAviso* destino, std::size_t maximo,
                            TModoLectura modo, THuella* huella = nullptr,
                            TReparacion* reparacion = nullptr);

// The data file as it is now, without changing it; a file larger than LimiteFichero is not read.
THuella HuellaFicheroDatos(const std::filesystem::path& ruta);

// Replaces the file at ruta with the n records, all or nothing, and keeps the file as the user
// has it: a symbolic link is written through to its target (a dangling one's target is
// created), and owner, group, mode, access list, extended attributes and hard links stay.
// The usual way is a new file beside the target, flushed, put in its place in one step and
// the folder flushed. Where that would lose the file's identity (a folder we cannot write,
// an owner we cannot give, several links), the file is rewritten in place after the records
// are flushed to a safety copy, beside the file where its folder can be written (hidden, with
// the file's owner, group and mode, so that every user of the file finds it), else in the
// user's data folder; should that fail half-way, the copy puts it right (at once, or at the
// next start) and the error names it. A read-only file is
// refused with code 5, whoever runs the program. Returns what the file now is.
THuella EscribeFicheroDatos(const std::filesystem::path& ruta, const TAviso* origen, std::size_t n);

// Where the changes not saved yet to the list at ruta are kept, beside its lock (recuperacion.h):
// FicherosDe(ruta).Recuperacion(), kept by this name for its callers.
std::filesystem::path RutaRecuperacion(const std::filesystem::path& ruta);

// A save whose new file is already in place but not confirmed on disk (the folder's flush
// failed after the new file was renamed over the old one): the file holds the new list
// (TextoNuevaSinConfirmar).
class TErrorNuevaSinConfirmar : public TErrorEntradaSalida {
 public:
  TErrorNuevaSinConfirmar(int codigo, const THuella& huella);
  // What the file now is: the new list.
  const THuella& Huella() const { return FHuella; }

 private:
  THuella FHuella;
};

}  // namespace ostrel
