#pragma once
// What the file layer asks of the operating system: the few calls it is built on, one
// implementation per platform (fichero_posix.cpp, fichero_win32.cpp). The
// order of the steps of a load, a save and a repair lives once, in fichero_datos.cpp.
//
// A call that can fail returns false (or an error number); UltimoError() then says why, in the
// system's own numbers (errno, GetLastError), which Clasico turns into the classic codes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "copia_seguridad.h"
#include "fichero_datos.h"
#include "fichero_datos_p.h"

namespace ostrel::sistema {

// An open file: a descriptor or a handle, closed when it goes.
class TFichero {
 public:
  static constexpr std::intptr_t Ninguno = -1;  // both systems' "no file"
  TFichero() = default;
  explicit TFichero(std::intptr_t valor) : FValor(valor) {}
  TFichero(TFichero&& otro) noexcept : FValor(otro.FValor) { otro.FValor = Ninguno; }
  TFichero& operator=(TFichero&& otro) noexcept {
    if (this != &otro) {
      Suelta();
      FValor = otro.FValor;
      otro.FValor = Ninguno;
    }
    return *this;
  }
  TFichero(const TFichero&) = delete;
  TFichero& operator=(const TFichero&) = delete;
  ~TFichero() { Suelta(); }
  bool Valido() const { return FValor != Ninguno; }
  std::intptr_t Valor() const { return FValor; }
  // Closes now, so that a failing close is seen (it throws).
  void Cierra();
  // Closes, whatever comes of it.
  void Suelta();

 private:
  std::intptr_t FValor = Ninguno;
};

int UltimoError();
int Clasico(int error);        // the classic code of a system error number
bool EsYaExiste(int error);    // a name taken
bool EsSinPermiso(int error);  // the folder or the file says no
int ErrorSinPermiso();

// What an open file is now.
struct TEstado {
  std::uint64_t Tamano = 0;
  std::int64_t Modificado = 0;  // in the system's finest unit
  std::uint64_t Enlaces = 1;
};
bool Estado(const TFichero& fichero, TEstado& estado);
bool EstadoDe(const std::filesystem::path& ruta, TEstado& estado);

// Opens the regular file at ruta through its links, for reading or also for writing; no file
// there is an invalid TFichero. Anything that is not a file on disk (a FIFO, a device, a pipe)
// throws TErrorFicheroBloqueado before it could block; a read-only file opened for writing
// fails with code 5 whoever runs the program; other failures throw TErrorEntradaSalida.
TFichero AbreNormal(const std::filesystem::path& ruta, bool escritura);
bool EsCarpeta(const std::filesystem::path& ruta);
// The path of the file itself, links followed (a dangling link: the file it would name).
std::filesystem::path RutaFinal(const std::filesystem::path& ruta, const TFichero& abierto);
// The file at ruta as HuellaFicheroDatos compares it: an invalid TFichero, with sinLeer set,
// when there is nothing to read (no file: none; not a disk file: a mark of its own).
TFichero AbreParaHuella(const std::filesystem::path& ruta, THuella& sinLeer);

bool AlPrincipio(const TFichero& fichero);
// Exactly tamano bytes; a file that ends before throws code 100.
bool LeeTodo(const TFichero& fichero, void* destino, std::size_t tamano);
// Up to the end of the file, but never more than `maximo` bytes and one: a longer file shows
// as bytes.size() > maximo.
bool LeeResto(const TFichero& fichero, std::string& bytes, std::size_t maximo);
bool EscribeTodo(const TFichero& fichero, const void* origen, std::size_t tamano);
bool Trunca(const TFichero& fichero, std::uint64_t tamano);
bool Vuelca(const TFichero& fichero);

// A new file of our own at ruta, for reading and writing, that takes what it can of the
// identity of `modelo` (if valid) at once: 0, or the error number.
int CreaNuevo(const std::filesystem::path& ruta, const TFichero& modelo, TFichero& creado);
// The rest of the old file's identity onto the new one: owner, group, mode, attributes (and
// none it had not), the file's own flags.
bool DaIdentidad(const TFichero& nuevo, const TFichero& actual);
// A replace refused for where the file is, not for what it is (a mount point: EBUSY): the
// file itself can still be rewritten in place.
bool EsNoReemplazable(int error);
// A folder where names can be added but never replaced or removed (chattr +a).
bool CarpetaSoloAnade(const std::filesystem::path& carpeta);
// The new file takes the old one's place (`actual`, which may be closed for it). Where the
// system swaps them, *intercambiado is set and the old file stays at `temporal`.
bool Reemplaza(const std::filesystem::path& temporal, const std::filesystem::path& destino,
               TFichero& actual, bool& intercambiado);
// Makes the folder's last changes durable; a folder that cannot be opened is one we may not
// flush unless `exigido`.
bool VuelcaCarpeta(const std::filesystem::path& carpeta, bool exigido);
bool Renombra(const std::filesystem::path& desde, const std::filesystem::path& hacia);
bool Borra(const std::filesystem::path& ruta);

// A new file for the safety copy of an in-place save, for this user only and hidden: 0, or
// the error number.
int CreaCopiaNueva(const std::filesystem::path& ruta, TFichero& creado);
// The old file's mode (or what the system keeps of it) onto a file of ours.
bool DaModo(const TFichero& nuevo, const TFichero& actual);
// The copy at ruta, its last name never followed: a regular file, opened; anything else at that
// name (a link, a FIFO, a folder) sets *otraCosa and gives an invalid TFichero, as does nothing.
TFichero AbreCopia(const std::filesystem::path& ruta, bool* otraCosa = nullptr);
// Which file this is, as the safety copy records it.
bool Identidad(const TFichero& fichero, TIdentidadFichero& identidad);
// Whether the copy can be trusted as written by the data file's own users: its owner could
// have written the data file itself, and nobody who could not may have changed it since (its
// mode, its links). Empty when it can; otherwise who wrote it, for the user.
std::string DuenoNoConfiable(const TFichero& copia, const TFichero& datos);
// Whether the file is this user's own and nobody else may change it: what only this user's
// runs can have written (on Windows, whatever the folder lets us read).
bool SoloDeEsteUsuario(const TFichero& fichero);
// What tells this very copy from any other later put at its name, as text.
std::string MarcaDe(const TFichero& copia);
// Whether another user may write the data file: a copy of its save that only this user can
// find would leave them a cut-short save they could not tell, and would save over.
bool OtrosUsan(const TFichero& datos);

// The regular files in carpeta that are temporary files of ours for the data file `nombre`.
std::vector<TNombreFichero> TemporalesPropios(const std::filesystem::path& carpeta,
                                              const TNombreFichero& nombre);

// Six letters or digits, different in every process and at every call.
TNombreFichero LetrasAlAzar();
// Where a name cut at `fin` units would not split a character.
std::size_t FinDeCaracter(const TNombreFichero& nombre, std::size_t fin);
// The path as the user names it, without the system's long-path prefix.
std::filesystem::path SinPrefijoLargo(const std::filesystem::path& ruta);

}  // namespace ostrel::sistema
