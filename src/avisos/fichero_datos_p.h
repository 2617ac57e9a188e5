#pragma once
// The file layer's inside, for its own files and the tests: the seams that fail or watch a step
// of a save or a load, the records' bytes, and the names of the layer's own files beside the
// data file (its temporary files, the copies it sets aside). Nothing else includes it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "aviso.h"
#include "fichero_datos.h"

namespace ostrel {

// Test seam: called before each step of a save; a non-zero result fails that step with that
// operating-system error code.
enum class TPasoGuardado {
  Crear,          // the new file beside the data file
  Escribir,       // one record, into the new file or, in place, into the data file
  Volcar,         // flushing the records to disk
  Reemplazar,     // the new file takes the old one's place
  VolcarCarpeta,  // flushing the folder, which makes the replace durable
  Copia,          // the copy of an in-place save, written and flushed
  Restaurar       // an in-place save that failed puts the old bytes back
};
using TGanchoGuardado = std::function<int(TPasoGuardado)>;
void FijaGanchoGuardado(TGanchoGuardado gancho);

// Test seam: called before record k (from 0) of a load is read; a non-zero result fails that
// read with that operating-system error code.
using TGanchoLectura = std::function<int(std::size_t k)>;
void FijaGanchoLectura(TGanchoLectura gancho);

// The n records as the data file holds them, in the file's byte order.
std::string BytesDe(const TAviso* origen, std::size_t n);

// The new file's name beside the data file: short enough for any name the system accepts,
// and recognisable as this program's for that data file only.
using TNombreFichero = std::filesystem::path::string_type;
TNombreFichero PrefijoTemporal(const TNombreFichero& nombre);  // "<name, maybe cut>.nuevo-"
bool EsTemporalPropio(const TNombreFichero& candidato, const TNombreFichero& nombre);

// Where a copy that is not applied is kept for the user, in the folder it was found in: as a
// list, or (a copy that is not whole) as it was. Named after what it holds, so that the same
// bytes kept again (a start cut short after keeping them) take the same name.
std::filesystem::path RutaCopiaApartada(const std::filesystem::path& ruta,
                                        const std::filesystem::path& copia,
                                        const std::string& bytes);
std::filesystem::path RutaCopiaEstropeada(const std::filesystem::path& ruta,
                                          const std::filesystem::path& copia,
                                          const std::string& bytes);

}  // namespace ostrel
