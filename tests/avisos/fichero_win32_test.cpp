// What only Windows has: sharing modes between programs, and file attributes a save keeps.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h; version 2 takes GetProcessMemoryInfo from kernel32.
#define PSAPI_VERSION 2
#include <psapi.h>

#include <functional>
#include <memory>

#include "avisos/errores.h"
#include "avisos/fichero_datos.h"
#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"
#include "prueba_fichero.h"

using namespace ostrel;
using prueba::AvisoMarcado;
using prueba::Bytes;
using prueba::LeeBytes;

namespace {

// Another program's handle on the file, with its own sharing.
class TOtroPrograma {
 public:
  TOtroPrograma(const std::filesystem::path& ruta, DWORD compartido)
      : FAsa(::CreateFileW(ruta.c_str(), GENERIC_READ | GENERIC_WRITE, compartido, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~TOtroPrograma() {
    if (Abierto()) ::CloseHandle(FAsa);
  }
  TOtroPrograma(const TOtroPrograma&) = delete;
  TOtroPrograma& operator=(const TOtroPrograma&) = delete;
  bool Abierto() const { return FAsa != INVALID_HANDLE_VALUE; }

 private:
  HANDLE FAsa;
};

class FicheroWin32 : public prueba::TPruebaFichero {};

TEST_F(FicheroWin32, AFileHeldWithoutSharingFailsWithCode32) {
  TOtroPrograma otro(fichero, 0);
  ASSERT_TRUE(otro.Abierto());
  EXPECT_EQ(Codigo([&] { avisos->Carga(fichero); }), 32);
  EXPECT_EQ(std::string(TErrorEntradaSalida(32).what()), "I/O error 32");
  auto otros = std::make_unique<TObjAvisos>();
  otros->Inicializa(MaxAvisos);
  otros->Anade(AvisoMarcado(3));
  EXPECT_EQ(Codigo([&] { otros->Guarda(fichero); }), 32);
  EXPECT_TRUE(otros->Modificado());
  EXPECT_EQ(FicherosEnCarpeta(), 1u);
}

TEST_F(FicheroWin32, AFileSharedForReadingAndWritingStillLoads) {
  TOtroPrograma otro(fichero, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(otro.Abierto());
  avisos->Carga(fichero);
  EXPECT_EQ(avisos->NumAvisos(), 2);
}

TEST_F(FicheroWin32, ASaveWhileAnotherProgramHasTheFileOpenFailsWhole) {
  // The replace needs delete access, which a program sharing only reading and writing denies.
  TOtroPrograma otro(fichero, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(otro.Abierto());
  avisos->Anade(AvisoMarcado(3));
  EXPECT_NE(Codigo([&] { avisos->Guarda(fichero); }), 0);
  EXPECT_TRUE(avisos->Modificado());
  EXPECT_EQ(LeeBytes(fichero), antiguo);
  EXPECT_EQ(FicherosEnCarpeta(), 1u) << NombresEnCarpeta();
}

TEST_F(FicheroWin32, AttributesSurviveASave) {
  const DWORD atributos = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(::SetFileAttributesW(fichero.c_str(), atributos));
  if (::GetFileAttributesW(fichero.c_str()) != atributos)
    GTEST_SKIP() << "this file system cannot keep the hidden attribute under Wine";
  avisos->Anade(AvisoMarcado(5));
  avisos->Guarda(fichero);
  EXPECT_EQ(::GetFileAttributesW(fichero.c_str()), atributos);
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(5)));
}

TEST_F(FicheroWin32, AReadOnlyAttributeRefusesTheSaveBeforeTheReplace) {
  // The attribute itself is the rule, so it binds even where the system would let us write
  // (Wine run by root).
  ASSERT_TRUE(::SetFileAttributesW(fichero.c_str(), FILE_ATTRIBUTE_READONLY));
  avisos->Anade(AvisoMarcado(5));
  // Nothing is written beside the file either: the refusal comes first.
  int pasos = 0;
  FijaGanchoGuardado([&](TPasoGuardado) { return ++pasos, 0; });
  EXPECT_EQ(Codigo([&] { avisos->Guarda(fichero); }), 5);
  FijaGanchoGuardado(nullptr);
  EXPECT_EQ(pasos, 0);
  EXPECT_EQ(LeeBytes(fichero), antiguo);
}

TEST_F(FicheroWin32, ASaveKeepsEveryHardLinkOfTheFile) {
  const std::filesystem::path otroNombre = carpeta / "Otro nombre.DAT";
  ASSERT_TRUE(::CreateHardLinkW(otroNombre.c_str(), fichero.c_str(), nullptr));
  avisos->Carga(fichero);
  avisos->Borra(1);
  avisos->Guarda(fichero);
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(2)));
  EXPECT_EQ(LeeBytes(otroNombre), Bytes(AvisoMarcado(2)));
  EXPECT_EQ(FicherosEnCarpeta(), 2u) << NombresEnCarpeta();
  EXPECT_EQ(CopiasGuardadas(), 0u);
}

// A data file swapped for a 4 GiB one (sparse where the disk allows it) is a change, told by its
// size alone, and an in-place save refuses to read it whole: the process's peak memory stays
// small.
TEST_F(FicheroWin32, AFileLargerThanAnyListIsAChangeAndIsNeverReadWhole) {
  const std::filesystem::path otroNombre = carpeta / "Otro nombre.DAT";
  std::filesystem::resize_file(fichero, std::uintmax_t{4} << 30);
  ASSERT_TRUE(::CreateHardLinkW(otroNombre.c_str(), fichero.c_str(), nullptr));
  const THuella huella = HuellaFicheroDatos(fichero);
  EXPECT_EQ(huella.Tamano, std::uint64_t{4} << 30);
  TAviso aviso = AvisoMarcado(5);
  EXPECT_THROW(EscribeFicheroDatos(fichero, &aviso, 1), TErrorFicheroBloqueado);
  EXPECT_EQ(std::filesystem::file_size(fichero), std::uintmax_t{4} << 30);
  PROCESS_MEMORY_COUNTERS memoria{};
  ASSERT_TRUE(::GetProcessMemoryInfo(::GetCurrentProcess(), &memoria, sizeof memoria));
  EXPECT_LT(memoria.PeakWorkingSetSize, std::size_t{256} << 20) << "peak bytes";
}

// A device name beside the program, or a pipe, is no data file: refused, never read or written.
TEST_F(FicheroWin32, ADeviceOrAPipeIsRefused) {
  const std::wstring tuberia =
      L"\\\\.\\pipe\\ostrel-prueba-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE servidor = ::CreateNamedPipeW(tuberia.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4,
                                             512, 512, 0, nullptr);
  ASSERT_NE(servidor, INVALID_HANDLE_VALUE);
  const std::filesystem::path rutas[] = {carpeta / "NUL", carpeta / "CON", tuberia};
  for (const auto& ruta : rutas) {
    SCOPED_TRACE(ruta.string());
    auto rechazo = [&](const std::function<void()>& operacion) {
      try {
        operacion();
      } catch (const TErrorFicheroBloqueado& error) {
        return std::string(error.what()).find("no es un fichero normal") != std::string::npos ? 0
                                                                                              : 1;
      } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        return 2;
      }
      return 3;
    };
    EXPECT_EQ(rechazo([&] { avisos->Carga(ruta); }), 0);
    EXPECT_TRUE(avisos->GuardadoBloqueado());
    EXPECT_EQ(rechazo([&] { avisos->Carga(ruta, TModoLectura::SoloLectura); }), 0);
    EXPECT_EQ(rechazo([&] { EscribeFicheroDatos(ruta, &avisos->Aviso(1), 1); }), 0);
  }
  ::CloseHandle(servidor);
  EXPECT_EQ(FicherosEnCarpeta(), 1u) << NombresEnCarpeta();
}

}  // namespace
