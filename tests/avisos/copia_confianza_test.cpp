// Whom a safety copy is trusted from, as the users of a shared folder meet it: real users in
// processes of their own (the list driver run as each), real sticky and group folders. A copy
// counts only when one of the file's users wrote it, for that very file; anything else is
// never applied nor read as the list, and is told once; nothing piles up.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "avisos/copia_seguridad.h"
#include "avisos/fichero_datos.h"
#include "avisos/textos.h"
#include "carpeta_temporal.h"
#include "proceso.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t A = prueba::OtroUsuarioSinPrivilegios;  // the file's owner
constexpr uid_t B = prueba::UsuarioSinPrivilegios;      // another user of the folder (group B)

// What opening found, from the driver's first line.
struct TAbierta {
  bool Completado = false;
  int Avisos = -1;
  std::string Apartada, Ajena;
  int Motivo = -1;
};

std::string Valor(const std::string& salida, const std::string& clave) {
  const std::string linea = salida.substr(0, salida.find('\n'));
  const auto desde = linea.find(" " + clave + "=");
  if (desde == std::string::npos) return {};
  const auto inicio = desde + clave.size() + 2;
  return linea.substr(inicio, linea.find(' ', inicio) - inicio);
}

TAbierta LeeAbierta(const std::string& salida) {
  TAbierta abierta;
  abierta.Completado = Valor(salida, "completado") == "1";
  const std::string avisos = Valor(salida, "avisos");
  abierta.Avisos = avisos.empty() ? -1 : std::stoi(avisos);
  abierta.Apartada = Valor(salida, "apartada");
  abierta.Ajena = Valor(salida, "ajena");
  const std::string motivo = Valor(salida, "motivo");
  abierta.Motivo = motivo.empty() ? -1 : std::stoi(motivo);
  return abierta;
}

struct CopiaConfianza : ::testing::Test {
  prueba::TCarpetaTemporal raiz;
  fs::path carpeta = raiz / "compartida";
  fs::path fichero = carpeta / "Ostrel.DAT";
  fs::path copia = carpeta / ".Ostrel.DAT.copia";
  std::string tres;  // «Uno Dos Tres», saved by its owner

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as the folder's users";
    ::chmod(raiz.Ruta().c_str(), 0755);
    fs::create_directory(carpeta);
    for (const uid_t usuario : {A, B}) {
      const fs::path suya = Propia(usuario);
      fs::create_directories(suya);
      ASSERT_EQ(::chown(suya.c_str(), usuario, usuario), 0);
    }
  }

  fs::path Propia(uid_t usuario) const { return raiz / ("usuario-" + std::to_string(usuario)); }

  // The folder as given (1777, 3775 of group B...), the owner's three notices in it.
  void Prepara(mode_t modoCarpeta, uid_t duenoCarpeta, gid_t grupo, mode_t modoFichero) {
    ASSERT_EQ(::chown(carpeta.c_str(), duenoCarpeta, grupo), 0);
    ASSERT_EQ(::chmod(carpeta.c_str(), 0777), 0);
    const auto hecho = Ejecuta(A, {"inserta:Uno", "inserta:Dos", "inserta:Tres", "guarda"});
    ASSERT_EQ(hecho.Codigo, 0) << hecho.Salida << hecho.Errores;
    ASSERT_EQ(::chown(fichero.c_str(), A, grupo), 0);
    ASSERT_EQ(::chmod(fichero.c_str(), modoFichero), 0);
    ASSERT_EQ(::chmod(carpeta.c_str(), modoCarpeta), 0);
    tres = prueba::LeeBytes(fichero);
    ASSERT_EQ(tres.size(), 3 * ostrel::TamanoAviso);
  }

  prueba::TResultado Ejecuta(uid_t usuario, std::vector<std::string> pasos,
                             std::optional<prueba::TFalla> falla = std::nullopt) const {
    prueba::TOrden orden;
    orden.Argumentos = {prueba::ProgramaLista().string(), fichero.string()};
    for (auto& paso : pasos) orden.Argumentos.push_back(std::move(paso));
    orden.Entorno = {{"XDG_DATA_HOME", Propia(usuario).string()}, {"HOME", std::nullopt}};
    if (falla) {
      const auto entorno = prueba::EntornoFalla(*falla);
      orden.Entorno.insert(orden.Entorno.end(), entorno.begin(), entorno.end());
    }
    orden.Usuario = usuario;
    return prueba::Ejecuta(orden);
  }

  // The listing tool, as that user runs it: its total line.
  std::string Lista(uid_t usuario) const {
    const fs::path listado = raiz / "ostrel-lista";
    if (!fs::exists(listado)) {
      fs::copy_file(OSTREL_LISTADO, listado);
      fs::permissions(listado, fs::perms(0755));
    }
    prueba::TOrden orden;
    orden.Argumentos = {listado.string(), "--hoy", "2024-03-20", fichero.string()};
    orden.Entorno = {{"XDG_DATA_HOME", Propia(usuario).string()}};
    orden.Usuario = usuario;
    const auto visto = prueba::Ejecuta(orden);
    const auto desde = visto.Salida.find("TOTAL:");
    return desde == std::string::npos
               ? visto.Salida + visto.Errores
               : visto.Salida.substr(desde, visto.Salida.find('\n', desde) - desde);
  }

  // A copy written as that user, as a program of his could: for the file as it is.
  void Planta(uid_t usuario, const std::string& nuevo, mode_t modo = 0644) const {
    struct stat datos {};
    ASSERT_EQ(::stat(fichero.c_str(), &datos), 0);
    prueba::EscribeBytes(
        copia, ostrel::EmpaquetaCopia({nuevo,
                                       prueba::LeeBytes(fichero),
                                       {static_cast<std::uint64_t>(datos.st_dev), datos.st_ino}}));
    ASSERT_EQ(::chown(copia.c_str(), usuario, usuario), 0);
    ASSERT_EQ(::chmod(copia.c_str(), modo), 0);
  }

  // Every entry of the folder but the file and the copy's own name.
  std::vector<std::string> Restos() const {
    std::vector<std::string> restos;
    for (const auto& e : fs::directory_iterator(carpeta)) {
      const std::string nombre = e.path().filename().string();
      if (nombre != "Ostrel.DAT" && nombre != ".Ostrel.DAT.copia") restos.push_back(nombre);
    }
    return restos;
  }
};

// In a sticky folder anyone may write, another user who may not write the data file puts a
// copy at its name: the owner's start never applies it, nor does any look read it as the
// list; it is told once, and nothing is left beside the file. The same for anything else at
// that name.
TEST_F(CopiaConfianza, ACopyNoneOfTheFilesUsersWroteIsNeverAppliedNorReadAndToldOnce) {
  Prepara(01777, 0, 0, 0644);
  const std::string uno = tres.substr(0, ostrel::TamanoAviso);
  const struct {
    const char* caso;
    void (*planta)(const CopiaConfianza&, const std::string& uno);
    bool dueno;  // a file of another user: he is named
  } casos[] = {
      {"another list", [](const CopiaConfianza& t, const std::string& u) { t.Planta(B, u); }, true},
      {"an empty list", [](const CopiaConfianza& t, const std::string&) { t.Planta(B, ""); }, true},
      {"151 records",
       [](const CopiaConfianza& t, const std::string& u) {
         std::string muchos;
         for (int i = 0; i < 151; ++i) muchos += u;
         t.Planta(B, muchos);
       },
       true},
      {"a link to the file",
       [](const CopiaConfianza& t, const std::string&) {
         fs::create_symlink(t.fichero, t.copia);
         ::lchown(t.copia.c_str(), B, B);
       },
       false},
      {"the owner's own copy, writable by all",
       [](const CopiaConfianza& t, const std::string& u) { t.Planta(A, u, 0666); }, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    caso.planta(*this, uno);
    EXPECT_EQ(Lista(A), "TOTAL: 3 avisos.");
    EXPECT_EQ(Lista(B), "TOTAL: 3 avisos.");
    const auto primera = Ejecuta(A, {});
    ASSERT_EQ(primera.Codigo, 0) << primera.Salida << primera.Errores;
    const TAbierta abierta = LeeAbierta(primera.Salida);
    EXPECT_FALSE(abierta.Completado) << primera.Salida;
    EXPECT_EQ(abierta.Avisos, 3);
    EXPECT_EQ(abierta.Ajena, copia.string()) << primera.Salida;
    EXPECT_TRUE(abierta.Apartada.empty()) << primera.Salida;
    EXPECT_EQ(prueba::LeeBytes(fichero), tres);
    // Told once: the next starts say nothing and leave nothing.
    for (int vez = 0; vez < 2; ++vez) {
      const auto otra = Ejecuta(A, {});
      EXPECT_TRUE(LeeAbierta(otra.Salida).Ajena.empty()) << otra.Salida;
      EXPECT_TRUE(LeeAbierta(otra.Salida).Apartada.empty()) << otra.Salida;
    }
    EXPECT_EQ(prueba::LeeBytes(fichero), tres);
    EXPECT_EQ(Restos(), std::vector<std::string>{});
    // The owner's own copy may be anyone's to change; another user's he cannot remove here.
    EXPECT_TRUE(fs::is_symlink(copia) || fs::exists(copia));
    fs::remove(copia);
  }
}

// The same folder for a group (3775): a member who may write the data file (0664) is one of
// its users, and his copy completes his save at the owner's start; where the file is not
// the group's to write (0644) his copy is never applied.
TEST_F(CopiaConfianza, AGroupMembersCopyCountsOnlyWhenTheGroupMayWriteTheFile) {
  for (const mode_t modo : {mode_t{0664}, mode_t{0644}}) {
    SCOPED_TRACE(modo);
    Prepara(03775, A, B, modo);
    const std::string dos = tres.substr(ostrel::TamanoAviso);
    Planta(B, dos);
    const auto inicio = Ejecuta(A, {});
    ASSERT_EQ(inicio.Codigo, 0) << inicio.Salida << inicio.Errores;
    const TAbierta abierta = LeeAbierta(inicio.Salida);
    const bool suya = modo == 0664;
    EXPECT_EQ(abierta.Completado, suya) << inicio.Salida;
    EXPECT_EQ(abierta.Avisos, suya ? 2 : 3);
    EXPECT_EQ(prueba::LeeBytes(fichero), suya ? dos : tres);
    EXPECT_EQ(abierta.Ajena.empty(), suya) << inicio.Salida;
    fs::remove(copia);
    fs::remove(fichero);
  }
}

// The group's folder is its owner's (2755): another user of the file (0664 of the group)
// cannot write there, so the copy of his in-place save could only go to his own folder, where
// the owner would never find it and would load a save cut short without a word. That save is
// refused up front, saying why and what to change; the file stays as it was.
TEST_F(CopiaConfianza, AnInPlaceSaveWhoseCopyNoOtherUserCouldFindIsRefused) {
  Prepara(02755, A, B, 0664);
  const auto guardado = Ejecuta(B, {"borra:1", "guarda"});
  EXPECT_NE(guardado.Salida.find(ostrel::TextoCopiaNoCompartida(carpeta)), std::string::npos)
      << guardado.Salida;
  EXPECT_EQ(prueba::LeeBytes(fichero), tres);
  for (const auto& e : fs::recursive_directory_iterator(Propia(B)))
    EXPECT_EQ(e.path().string().find(".copia"), std::string::npos) << e.path();
  EXPECT_EQ(Restos(), std::vector<std::string>{});
}

// A copy of a group member, applied at the owner's start but his to remove only (the folder,
// root's, is sticky): the next starts say nothing and set nothing aside, even once the owner
// has changed the file again.
TEST_F(CopiaConfianza, ACopyTheOwnerCannotRemoveIsToldOnceAndNothingPilesUp) {
  Prepara(03775, 0, B, 0664);
  const std::string dos = tres.substr(ostrel::TamanoAviso);
  Planta(B, dos);
  ASSERT_TRUE(LeeAbierta(Ejecuta(A, {}).Salida).Completado);
  ASSERT_TRUE(fs::exists(copia)) << "the sticky bit keeps it";
  for (int vez = 0; vez < 3; ++vez) {
    const TAbierta abierta = LeeAbierta(Ejecuta(A, {}).Salida);
    EXPECT_FALSE(abierta.Completado);
    EXPECT_TRUE(abierta.Apartada.empty());
    EXPECT_TRUE(abierta.Ajena.empty());
  }
  EXPECT_EQ(Restos(), std::vector<std::string>{});
  // The owner's later change, written into the file itself: that copy was applied and told,
  // and stays behind with nothing more to say.
  prueba::EscribeBytes(fichero, tres);
  for (int vez = 0; vez < 3; ++vez) {
    const TAbierta abierta = LeeAbierta(Ejecuta(A, {}).Salida);
    EXPECT_FALSE(abierta.Completado);
    EXPECT_TRUE(abierta.Apartada.empty());
    EXPECT_EQ(abierta.Avisos, 3);
  }
  EXPECT_EQ(Restos(), std::vector<std::string>{});
  EXPECT_EQ(prueba::LeeBytes(fichero), tres);
}

}  // namespace
