/*
 * Checks a list of notices that is loaded from and saved to a file of fixed-size records laid end
 * to end. Each test gets its own temporary folder and a store already set up by Inicializa,
 * without which Anade adds nothing. Tests typically write raw bytes, load them with Carga, change
 * the list through Anade, Borra or Aviso, save with Guarda and compare the bytes on the disk. Two
 * pieces of state run through them: the modified flag, which a load or save clears, and the block
 * that a refused load puts on saving. Positions count from 1.
 */
#include "avisos/obj_avisos.h"

#include <gtest/gtest.h>

#include <memory>

#include "avisos/errores.h"
#include "carpeta_temporal.h"

using namespace ostrel;
using prueba::AvisoMarcado;
using prueba::Bytes;
using prueba::LeeBytes;

namespace {

// Joins the records in the order of the seeds, with no header or separator, which is the whole
// layout of the file.
std::string Registros(std::initializer_list<unsigned char> semillas) {
  std::string bytes;
  for (unsigned char s : semillas) bytes += Bytes(AvisoMarcado(s));
  return bytes;
}

class ObjAvisos : public ::testing::Test {
 protected:
  ObjAvisos() { avisos->Inicializa(MaxAvisos); }
  prueba::TCarpetaTemporal carpeta;
  // Built from carpeta, so it must stay declared after it. This is only a path: no file exists
  // until a test writes or saves one.
  std::filesystem::path fichero = carpeta / "Ostrel.DAT";
  std::unique_ptr<TObjAvisos> avisos = std::make_unique<TObjAvisos>();
};

TEST_F(ObjAvisos, NewStoreIsAllZeroAndAcceptsNothingBeforeInicializa) {
  // A separate store is needed because the fixture has already called Inicializa on its own. Slot
  // 150 can be read even while the capacity is 0.
  auto nuevo = std::make_unique<TObjAvisos>();
  EXPECT_EQ(nuevo->Capacidad(), 0);
  EXPECT_EQ(nuevo->NumAvisos(), 0);
  EXPECT_FALSE(nuevo->Modificado());
  EXPECT_EQ(Bytes(nuevo->Aviso(150)), std::string(TamanoAviso, '\0'));
  nuevo->Anade(AvisoMarcado(1));
  EXPECT_EQ(nuevo->NumAvisos(), 0);
  EXPECT_FALSE(nuevo->Modificado());
}

TEST_F(ObjAvisos, MissingFileLoadsNothingAndCreatesNothing) {
  avisos->Carga(fichero);
  EXPECT_EQ(avisos->NumAvisos(), 0);
  EXPECT_FALSE(avisos->Modificado());
  EXPECT_FALSE(std::filesystem::exists(fichero));
  // A directory of that name counts as no file, and so does a missing folder.
  std::filesystem::create_directory(fichero);
  avisos->Carga(fichero);
  avisos->Carga(carpeta / "no-hay" / "Ostrel.DAT");
  EXPECT_EQ(avisos->NumAvisos(), 0);
  EXPECT_FALSE(avisos->GuardadoBloqueado());
}

TEST_F(ObjAvisos, LoadThenSaveGivesBackTheSameBytes) {
  // A trailing piece shorter than a record is dropped: three records and 100 bytes load as 3
  // notices, and the save writes back only those three.
  struct {
    std::string contenido;
    std::size_t avisosCargados;
    std::string guardado;
  } casos[] = {
      {"", 0, ""},
      {Registros({1, 2, 3}), 3, Registros({1, 2, 3})},
      {Registros({1, 2, 3}) + std::string(100, 'x'), 3, Registros({1, 2, 3})},  // partial record
      {std::string(TamanoAviso - 1, 'x'), 0, ""},
  };
  for (const auto& caso : casos) {
    prueba::EscribeBytes(fichero, caso.contenido);
    avisos->Anade(AvisoMarcado(9));  // Carga must clear the flag
    avisos->Carga(fichero);
    EXPECT_EQ(avisos->NumAvisos(), caso.avisosCargados);
    EXPECT_FALSE(avisos->Modificado());
    avisos->Guarda(fichero);
    EXPECT_EQ(LeeBytes(fichero), caso.guardado);
  }
}

TEST_F(ObjAvisos, FullStoreIgnoresAnadeAndSavesExactly150Records) {
  for (int i = 0; i < MaxAvisos; ++i) avisos->Anade(AvisoMarcado(static_cast<unsigned char>(i)));
  // Saving clears the flag, so the check after the next Anade shows that the ignored notice did
  // not set it.
  avisos->Guarda(fichero);
  ASSERT_FALSE(avisos->Modificado());
  avisos->Anade(AvisoMarcado(200));
  EXPECT_EQ(avisos->NumAvisos(), 150);
  EXPECT_FALSE(avisos->Modificado());
  const std::string bytes = LeeBytes(fichero);
  // 150 records of 262 bytes each make 39300.
  ASSERT_EQ(bytes.size(), 39300u);
  EXPECT_EQ(bytes.substr(149 * TamanoAviso), Bytes(AvisoMarcado(149)));
  avisos->Carga(fichero);
  EXPECT_EQ(avisos->NumAvisos(), 150);
}

TEST_F(ObjAvisos, SmallerCapacityIsHonouredByAnade) {
  avisos->Inicializa(2);
  for (unsigned char s = 1; s <= 3; ++s) avisos->Anade(AvisoMarcado(s));
  EXPECT_EQ(avisos->NumAvisos(), 2);
  // A capacity above the maximum is cut down to it: 200 becomes 150.
  avisos->Inicializa(MaxAvisos + 50);
  EXPECT_EQ(avisos->Capacidad(), MaxAvisos);
}

TEST_F(ObjAvisos, BorraMovesLaterNoticesUpAndEmptiesTheLastSlot) {
  struct {
    std::uint16_t borrado;
    std::vector<unsigned char> quedan;
  } casos[] = {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}};
  for (const auto& caso : casos) {
    avisos->Inicializa(MaxAvisos);
    for (unsigned char s = 1; s <= 3; ++s) avisos->Anade(AvisoMarcado(s));
    // Clears the flag set by the three Anade calls, so that only Borra can account for it being
    // set below.
    avisos->Guarda(fichero);
    avisos->Borra(caso.borrado);
    ASSERT_EQ(avisos->NumAvisos(), 2);
    EXPECT_TRUE(avisos->Modificado());
    for (std::uint16_t i = 1; i <= 2; ++i)
      EXPECT_EQ(Bytes(avisos->Aviso(i)), Bytes(AvisoMarcado(caso.quedan[i - 1])));
    EXPECT_EQ(avisos->Aviso(3).Dia, 0);
    // The next notice goes straight after the last remaining one.
    avisos->Anade(AvisoMarcado(7));
    EXPECT_EQ(Bytes(avisos->Aviso(3)), Bytes(AvisoMarcado(7)));
  }
}

TEST_F(ObjAvisos, BorraOutsideTheStoredNoticesChangesNothing) {
  avisos->Anade(AvisoMarcado(1));
  avisos->Guarda(fichero);
  // With one notice stored, 0 lies just before the valid positions and 2 just after them.
  avisos->Borra(0);
  avisos->Borra(2);
  EXPECT_EQ(avisos->NumAvisos(), 1);
  EXPECT_FALSE(avisos->Modificado());
}

TEST_F(ObjAvisos, DeletingEveryNoticeAndSavingLeavesAnEmptyFile) {
  prueba::EscribeBytes(fichero, Registros({1, 2, 3}));
  avisos->Carga(fichero);
  while (avisos->NumAvisos() > 0) avisos->Borra(1);
  avisos->Guarda(fichero);
  EXPECT_TRUE(std::filesystem::exists(fichero));
  EXPECT_EQ(std::filesystem::file_size(fichero), 0u);
}

TEST_F(ObjAvisos, InPlaceChangesDoNotMarkTheStoreModified) {
  prueba::EscribeBytes(fichero, Registros({1}));
  avisos->Carga(fichero);
  avisos->Aviso(1).Ano = 2099;
  EXPECT_FALSE(avisos->Modificado());
  // The change reaches the file only with a save for another reason.
  avisos->Anade(AvisoMarcado(2));
  avisos->Guarda(fichero);
  // The year is stored at offset 4, low byte first: 2099 is 0x0833, so the bytes are 33 08.
  EXPECT_EQ(LeeBytes(fichero).substr(4, 2), std::string("\x33\x08", 2));
}

// One record over the limit refuses the whole file rather than loading the first 150. The list
// ends up empty, the flag keeps its earlier value, and a later Guarda throws and leaves the file's
// bytes as they were, even with changes pending.
TEST_F(ObjAvisos, MoreThan150RecordsIsRefusedAndNeverWrittenOver) {
  std::string bytes;
  for (int i = 0; i < 151; ++i) bytes += Bytes(AvisoMarcado(static_cast<unsigned char>(i)));
  prueba::EscribeBytes(fichero, bytes);
  avisos->Anade(AvisoMarcado(1));
  try {
    avisos->Carga(fichero);
    FAIL() << "a file of 151 notices loaded";
  } catch (const TErrorFicheroBloqueado& error) {
    EXPECT_EQ(std::string(error.what()), TextoDemasiadosAvisos);
  }
  EXPECT_EQ(avisos->NumAvisos(), 0);
  EXPECT_TRUE(avisos->Modificado());  // as it was before the load
  EXPECT_TRUE(avisos->GuardadoBloqueado());
  avisos->Anade(AvisoMarcado(2));
  EXPECT_THROW(avisos->Guarda(fichero), TErrorFicheroBloqueado);
  EXPECT_EQ(LeeBytes(fichero), bytes);
  EXPECT_TRUE(avisos->Modificado());
}

}  // namespace
