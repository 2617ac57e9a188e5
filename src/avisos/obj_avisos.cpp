/*
 * Holds the notices in a fixed array whose first FNumAvisos slots are in use, and moves them to
 * and from the data file. Inicializa has to come first, since the capacity is 0 until then and
 * Anade would keep nothing. Once Carga fails, no method here lifts the block that Guarda checks.
 */
#include "obj_avisos.h"

#include <algorithm>

#include "errores.h"
#include "fichero_datos.h"

namespace ostrel {

void TObjAvisos::Inicializa(std::uint16_t n) {
  FCapacidad = std::min(n, MaxAvisos);
  FNumAvisos = 0;
  // Only the day is cleared; the other fields keep their old contents.
  for (std::uint16_t i = 1; i <= FCapacidad; ++i) Aviso(i).Dia = 0;
}

void TObjAvisos::Carga(const std::filesystem::path& ruta, TModoLectura modo) {
  Inicializa(FCapacidad);
  try {
    const std::size_t leidos =
        LeeFicheroDatos(ruta, FLista, FCapacidad, modo, &FHuella, &FReparacion);
    if (leidos == SinFichero) return;
    FNumAvisos = static_cast<std::uint16_t>(leidos);
    FModificado = false;
  } catch (...) {
    FGuardadoBloqueado = true;
    throw;
  }
}

void TObjAvisos::Guarda(const std::filesystem::path& ruta) {
  if (FGuardadoBloqueado) throw TErrorFicheroBloqueado(std::string(TextoFicheroBloqueado));
  try {
    // Any other exception leaves FHuella and FModificado as they were, so the changes still count
    // as unsaved.
    FHuella = EscribeFicheroDatos(ruta, FLista, FNumAvisos);
  } catch (const TErrorNuevaSinConfirmar& error) {
    // The file holds these notices already: only its flush to disk is in doubt.
    FHuella = error.Huella();
    FModificado = false;
    throw;
  }
  FModificado = false;
}

void TObjAvisos::Anade(const TAviso& aviso) {
  if (FNumAvisos >= FCapacidad) return;
  ++FNumAvisos;
  Aviso(FNumAvisos) = aviso;
  FModificado = true;
}

void TObjAvisos::Recupera(const TAviso* avisos, std::uint16_t n, const THuella& base) {
  Inicializa(FCapacidad);
  for (std::uint16_t i = 0; i < n && i < FCapacidad; ++i) Aviso(++FNumAvisos) = avisos[i];
  FHuella = base;
  FModificado = true;
}

void TObjAvisos::Reemplaza(std::uint16_t i, const TAviso& aviso) {
  if (i < 1 || i > FNumAvisos) return;
  Aviso(i) = aviso;
  FModificado = true;
}

void TObjAvisos::Borra(std::uint16_t i) {
  if (i < 1 || i > FNumAvisos) return;
  // With 5 notices and i = 2, slots 3 to 5 move to 2 to 4, and slot 5 is then cleared below.
  std::copy(FLista + i, FLista + FNumAvisos, FLista + i - 1);
  --FNumAvisos;
  FModificado = true;
  Aviso(FNumAvisos + 1).Dia = 0;
}

}  // namespace ostrel
