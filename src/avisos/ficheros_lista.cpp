#include "ficheros_lista.h"

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "fichero_datos.h"
#include "fichero_sistema.h"
#include "ficheros_lista_sistema.h"
#include "ruta_datos.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& CarpetaFijada() {
  static std::optional<fs::path> carpeta;
  return carpeta;
}

TNombreFichero Nativo(std::string_view ascii) { return TNombreFichero(ascii.begin(), ascii.end()); }

// The first `maximo` units of the name, never cutting a character in two.
TNombreFichero Corta(const TNombreFichero& nombre, std::size_t maximo) {
  if (nombre.size() <= maximo) return nombre;
  return nombre.substr(0, sistema::FinDeCaracter(nombre, maximo));
}

fs::path Carpeta(const fs::path& ruta) { return ruta.has_parent_path() ? ruta.parent_path() : "."; }

}  // namespace

void FijaCarpetaUsuario(fs::path carpeta) { CarpetaFijada() = std::move(carpeta); }

const fs::path& CarpetaUsuario() {
  if (!CarpetaFijada()) CarpetaFijada() = CarpetaDatosUsuario();
  return *CarpetaFijada();
}

TFicherosLista::TFicherosLista(fs::path datos, fs::path carpetaUsuario)
    : FDatos(std::move(datos)), FCarpetaUsuario(std::move(carpetaUsuario)) {}

bool TFicherosLista::EnCarpetaUsuario() const {
  if (FCarpetaUsuario.empty()) return false;
  std::error_code ec;
  const fs::path carpeta = Carpeta(sistema::SinPrefijoLargo(FDatos));
  return carpeta == FCarpetaUsuario || fs::equivalent(carpeta, FCarpetaUsuario, ec);
}

fs::path TFicherosLista::CarpetaEstado() const {
  return EnCarpetaUsuario() ? FCarpetaUsuario : Carpeta(FDatos);
}

// In the per-user folder, named after the data file's full path: the file name for the user to
// read, a hash of the whole path so that two files of one name never meet.
fs::path TFicherosLista::EnCarpetaPropia(const char* fin) const {
  if (FCarpetaUsuario.empty()) return {};
  std::error_code error;
  fs::path absoluta = fs::weakly_canonical(sistema::SinPrefijoLargo(FDatos), error);
  if (error) absoluta = fs::absolute(sistema::SinPrefijoLargo(FDatos), error);
  const TNombreFichero& texto = absoluta.native();
  char clave[18];
  std::snprintf(
      clave, sizeof clave, ".%016llx",
      static_cast<unsigned long long>(SumaBytes(texto.data(), texto.size() * sizeof(texto[0]))));
  return FCarpetaUsuario / (Corta(absoluta.filename().native(), 150) + Nativo(clave) + Nativo(fin));
}

// The user's state: in the per-user folder as ever; beside any other list this user may write
// beside, hidden and named with the user, so that it goes where the list goes. A list in a folder
// the user may not write (another user's, a shared one) keeps it in the per-user folder: beside
// it nothing could be kept, and every start would say so.
fs::path TFicherosLista::DeEstado(const char* fin) const {
  if (EnCarpetaUsuario() || !CarpetaEscribible(Carpeta(FDatos))) return EnCarpetaPropia(fin);
  return Carpeta(FDatos) / (Nativo(".") + Corta(FDatos.filename().native(), 120) + Nativo(fin) +
                            Nativo("-") + Corta(sistema::NombreUsuario(), 64));
}

fs::path TFicherosLista::Cerrojo() const { return EnCarpetaPropia(".cerrojo"); }

fs::path TFicherosLista::UltimoJuicio() const { return DeEstado(".juzgado"); }

fs::path TFicherosLista::CopiaJunto() const {
  return Carpeta(FDatos) /
         (Nativo(".") + Corta(FDatos.filename().native(), 200) + Nativo(".copia"));
}

fs::path TFicherosLista::CopiaEnCarpetaUsuario() const { return EnCarpetaPropia(".copia"); }

fs::path TFicherosLista::Recuperacion() const { return DeEstado(".recuperacion"); }

fs::path TFicherosLista::Marcas() const { return DeEstado(".marcas"); }

fs::path TFicherosLista::CopiasVistas() const { return EnCarpetaPropia(".copias-vistas"); }

TFicherosLista FicherosDe(const fs::path& datos) { return {datos, CarpetaUsuario()}; }

}  // namespace ostrel
