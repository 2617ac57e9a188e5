#pragma once
// The store: up to MaxAvisos notices in 1-based slots, loaded from and saved to the data file.

#include <cstdint>
#include <filesystem>

#include "aviso.h"
#include "fichero_datos.h"

namespace ostrel {

class TObjAvisos {
 public:
  // Gives the store capacity n (at most MaxAvisos) and empties it.
  void Inicializa(std::uint16_t n);
  // Empties the store and loads the file at ruta, if there is one. A failure, or a file of more
  // notices than the capacity, leaves the store empty and bars every later Guarda. The program
  // opens the file for writing too, so a read-only file fails here rather than at the save.
  void Carga(const std::filesystem::path& ruta, TModoLectura modo = TModoLectura::Escritura);
  // Replaces the file at ruta by the stored notices, all or nothing.
  void Guarda(const std::filesystem::path& ruta);
  // Appends a copy unless the store is full.
  void Anade(const TAviso& aviso);
  // Removes slot i (1..NumAvisos), moving the later ones up.
  void Borra(std::uint16_t i);
  // Puts a copy in slot i (1..NumAvisos) in place of what it held.
  void Reemplaza(std::uint16_t i, const TAviso& aviso);

  // Takes the n notices of changes a run left unsaved over the data file as `base` was: the
  // store holds them, modified, and a save checks the file against that state.
  void Recupera(const TAviso* avisos, std::uint16_t n, const THuella& base);

  bool Modificado() const { return FModificado; }
  std::uint16_t NumAvisos() const { return FNumAvisos; }
  std::uint16_t Capacidad() const { return FCapacidad; }
  // True once a load has failed: the file is never written over in this run.
  bool GuardadoBloqueado() const { return FGuardadoBloqueado; }
  // The data file as the last Carga read it or the last Guarda wrote it.
  const THuella& Huella() const { return FHuella; }
  // The last Carga first completed a save that a crash had cut short.
  bool GuardadoCompletado() const { return FReparacion.Completada; }
  // A safety copy found at the load and not applied: where it is kept now (empty: none).
  const std::filesystem::path& CopiaApartada() const { return FReparacion.Apartada; }
  const TReparacion& Reparacion() const { return FReparacion; }

  // Slot i, 1..MaxAvisos, open for in-place changes; these do not mark the store modified.
  TAviso& Aviso(std::uint16_t i) { return FLista[i - 1]; }
  const TAviso& Aviso(std::uint16_t i) const { return FLista[i - 1]; }

 private:
  std::uint16_t FCapacidad = 0;
  TAviso FLista[MaxAvisos] = {};
  bool FModificado = false;
  std::uint16_t FNumAvisos = 0;
  bool FGuardadoBloqueado = false;
  THuella FHuella;
  TReparacion FReparacion;
};

}  // namespace ostrel
