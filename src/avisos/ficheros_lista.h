#pragma once
// Every file the program keeps about a list besides the list itself: its lock, the last day it
// was judged, the safety copy of an in-place save, the recovery file and the done marks. One
// place names them, from the data file and the per-user data folder that the program's entry
// settles once (FijaCarpetaUsuario) and everything asks afterwards (CarpetaUsuario).
//
// What the program remembers for the user about a list (the last judged day, the recovery
// file, the marks) lives in the per-user folder when the list does; a list kept anywhere else
// (a portable copy beside its program, a stick) keeps it beside itself, named with the user,
// so that it travels with the list and every user of it has their own.

#include <filesystem>

namespace ostrel {

// The per-user data folder of this run, settled by the entry; until it is, the one the
// environment gives (CarpetaDatosUsuario). Empty when there is none.
void FijaCarpetaUsuario(std::filesystem::path carpeta);
const std::filesystem::path& CarpetaUsuario();

class TFicherosLista {
 public:
  TFicherosLista(std::filesystem::path datos, std::filesystem::path carpetaUsuario);

  const std::filesystem::path& Datos() const { return FDatos; }
  // The list lives in the per-user folder: its state is kept there too.
  bool EnCarpetaUsuario() const;
  // Where the state of the list for this user is kept: the per-user folder, or the list's own.
  std::filesystem::path CarpetaEstado() const;

  // The lock a running copy holds on the list, in the per-user folder (empty when there is
  // none).
  std::filesystem::path Cerrojo() const;
  // The last day the list was judged for this user.
  std::filesystem::path UltimoJuicio() const;
  // The safety copy of an in-place save: beside the data file, hidden, where every user of it
  // finds it; else in the per-user folder (empty when there is none).
  std::filesystem::path CopiaJunto() const;
  std::filesystem::path CopiaEnCarpetaUsuario() const;
  // What the program keeps to recover the user's unsaved work, and the notices marked done.
  std::filesystem::path Recuperacion() const;
  std::filesystem::path Marcas() const;
  // The safety copies this user was already told of and could not remove (another user's),
  // so that each is named once.
  std::filesystem::path CopiasVistas() const;

 private:
  std::filesystem::path EnCarpetaPropia(const char* fin) const;
  std::filesystem::path DeEstado(const char* fin) const;

  std::filesystem::path FDatos;
  std::filesystem::path FCarpetaUsuario;
};

// The files of the list at datos, with the per-user folder of this run.
TFicherosLista FicherosDe(const std::filesystem::path& datos);

}  // namespace ostrel
