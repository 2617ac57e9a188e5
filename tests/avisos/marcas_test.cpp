// "Hecho" and "Mañana" on a due occurrence: the user's marks, kept beside the last judged day,
// on a settable clock; the data file never changes.
#include "avisos/marcas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "avisos/ficheros_lista.h"
#include "avisos/hay_avisos.h"
#include "avisos/lista_avisos.h"
#include "carpeta_temporal.h"

using namespace std::chrono;
using namespace ostrel;
using prueba::Aviso;
using prueba::Bytes;

namespace {

constexpr TFecha F(int a, unsigned m, unsigned d) { return year{a} / month{m} / day{d}; }
enum { Dias = 0, Semanas = 1, Meses = 2 };

class Marcas : public ::testing::Test {
 protected:
  Marcas() {
    prueba::FijaEntorno("XDG_DATA_HOME", usuario.Ruta());
    prueba::FijaEntorno("LOCALAPPDATA", usuario.Ruta());
    prueba::EscribeBytes(fichero, bytes);
  }
  // A start of the program on that day: each row's state.
  std::vector<TEstadoFila> Estados(TListaAvisos& lista) {
    std::vector<TEstadoFila> estados;
    for (int fila = 1; fila < lista.Rejilla().RowCount(); ++fila)
      estados.push_back(lista.Rejilla().Estado(fila));
    return estados;
  }
  std::vector<TEstadoFila> ArrancaEl(TFecha dia) {
    TListaAvisos lista([dia] { return dia; });
    lista.Abre(fichero);
    lista.JuicioVisto();
    return Estados(lista);
  }
  std::string MarcaEl(TFecha dia, int fila, TClaseMarca clase) {
    TListaAvisos lista([dia] { return dia; });
    lista.Abre(fichero);
    lista.JuicioVisto();
    return lista.Marca(fila, clase);
  }
  prueba::TCarpetaTemporal carpeta, usuario;
  const std::filesystem::path fichero = carpeta / "Ostrel.DAT";
  // Weekly on Fridays with three days' warning, a one-off, and one never due.
  const std::string bytes = Bytes(Aviso(5, 3, 2027, 3, true, 1, Semanas, "Semanal")) +
                            Bytes(Aviso(4, 3, 2027, 2, false, 0, 0, "Una vez")) +
                            Bytes(Aviso(1, 6, 2027, 1, false, 0, 0, "Lejos"));
  const TEstadoFila N = TEstadoFila::Normal, L = TEstadoFila::EnLimite, H = TEstadoFila::Hecho,
                    P = TEstadoFila::Pospuesto, C = TEstadoFila::Caducado;
};

TEST_F(Marcas, DoneHoldsUntilTheNextOccurrenceAndForGoodForAOneOff) {
  EXPECT_EQ(ArrancaEl(F(2027, 3, 3)), (std::vector{L, L, N}));
  EXPECT_TRUE(HayQueAvisar(fichero, F(2027, 3, 3)));
  EXPECT_EQ(MarcaEl(F(2027, 3, 3), 1, TClaseMarca::Hecho), "");
  EXPECT_EQ(MarcaEl(F(2027, 3, 3), 2, TClaseMarca::Hecho), "");
  EXPECT_EQ(prueba::LeeBytes(fichero), bytes) << "a mark wrote the data file";
  EXPECT_EQ(ArrancaEl(F(2027, 3, 3)), (std::vector{H, H, N}));
  EXPECT_FALSE(HayQueAvisar(fichero, F(2027, 3, 3)));
  EXPECT_EQ(ArrancaEl(F(2027, 3, 4)), (std::vector{H, H, N}));
  EXPECT_EQ(ArrancaEl(F(2027, 3, 5)), (std::vector{H, C, N}));
  // The next Friday's window: a new occurrence, a new alert.
  EXPECT_EQ(ArrancaEl(F(2027, 3, 10)), (std::vector{L, C, N}));
  EXPECT_TRUE(HayQueAvisar(fichero, F(2027, 3, 10)));
}

TEST_F(Marcas, TomorrowEndsTomorrow) {
  EXPECT_EQ(MarcaEl(F(2027, 3, 3), 1, TClaseMarca::Manana), "");
  EXPECT_EQ(ArrancaEl(F(2027, 3, 3)), (std::vector{P, L, N}));
  EXPECT_EQ(ArrancaEl(F(2027, 3, 4)), (std::vector{L, L, N}));
}

TEST_F(Marcas, OnlyADueRowTakesAMark) {
  EXPECT_EQ(MarcaEl(F(2027, 3, 3), 3, TClaseMarca::Hecho), "");
  EXPECT_EQ(MarcaEl(F(2027, 3, 3), 0, TClaseMarca::Hecho), "");
  EXPECT_EQ(ArrancaEl(F(2027, 3, 3)), (std::vector{L, L, N}));
}

TEST_F(Marcas, AnEditEndsIt) {
  EXPECT_EQ(MarcaEl(F(2027, 3, 3), 1, TClaseMarca::Hecho), "");
  TListaAvisos lista([] { return F(2027, 3, 3); });
  lista.Abre(fichero);
  EXPECT_EQ(Estados(lista), (std::vector{H, L, N}));
  TAviso cambiado = lista.Avisos().Aviso(1);
  PonTextoAviso(cambiado, "Semanal, otro texto");
  lista.Modifica(1, cambiado);
  EXPECT_EQ(Estados(lista), (std::vector{L, L, N}));
  lista.Guarda();
  EXPECT_EQ(ArrancaEl(F(2027, 3, 3)), (std::vector{L, L, N}));
}

TEST_F(Marcas, ASaveOfTheRolledDatesKeepsThem) {
  EXPECT_EQ(MarcaEl(F(2027, 3, 10), 1, TClaseMarca::Hecho), "");
  {
    TListaAvisos lista([] { return F(2027, 3, 10); });
    lista.Abre(fichero);
    lista.Inserta(Aviso(1, 7, 2027, 1, false, 0, 0, "Nuevo"));
    lista.Guarda();  // writes the weekly notice rolled to 12/03
  }
  EXPECT_EQ(ArrancaEl(F(2027, 3, 11)), (std::vector{H, C, N, N}));
}

// A window left open past midnight judges the rows again: a daily notice due yesterday and
// again today alerts again, as a start that morning would; a marked one does not.
TEST_F(Marcas, ANewDayAlertsEveryUnmarkedDueOccurrence) {
  prueba::EscribeBytes(fichero, Bytes(Aviso(1, 3, 2027, 1, true, 1, Dias, "Diario")) +
                                    Bytes(Aviso(31, 1, 2027, 1, true, 1, Meses, "Mensual")) +
                                    Bytes(Aviso(20, 3, 2027, 30, false, 0, 0, "Largo")));
  TFecha hoy = F(2027, 3, 1);
  TListaAvisos lista([&hoy] { return hoy; });
  lista.Abre(fichero);
  lista.JuicioVisto();
  EXPECT_EQ(Estados(lista), (std::vector{L, N, L}));
  EXPECT_EQ(lista.Marca(3, TClaseMarca::Hecho), "");
  hoy = F(2027, 3, 2);
  EXPECT_EQ(lista.Rejuzga().NuevosEnLimite, 1u) << "the daily notice's new occurrence";
  EXPECT_EQ(lista.Rejilla().Texto(0, 1), "02/03/2027");
  EXPECT_EQ(Estados(lista), (std::vector{L, N, H}));
  // A sleep that jumps the monthly notice a month on: it alerts too.
  hoy = F(2027, 3, 31);
  const TNuevoDia dia = lista.Rejuzga();
  EXPECT_EQ(dia.NuevosEnLimite, 2u);
  EXPECT_EQ(Estados(lista), (std::vector{L, L, C}));
  // The same day again: nothing new.
  EXPECT_EQ(lista.Rejuzga().NuevosEnLimite, 0u);
}

// "Hecho" from the alert marks every due row and every missed line, all its occurrences.
TEST_F(Marcas, DoneOnTheAlertMarksTheMissedLineWhole) {
  prueba::EscribeBytes(fichero, Bytes(Aviso(1, 2, 2027, 1, true, 1, Dias, "Diario")));
  ArrancaEl(F(2027, 2, 1));
  {
    TListaAvisos lista([] { return F(2027, 3, 3); });
    const TApertura apertura = lista.Abre(fichero);
    ASSERT_EQ(apertura.Perdidos.Total, 1u);
    EXPECT_EQ(apertura.Perdidos.Primeros[0].Veces, 29u);  // 2 February to 2 March
    EXPECT_EQ(lista.MarcaAlerta(TClaseMarca::Hecho), "");
    EXPECT_EQ(Estados(lista), (std::vector{H}));
    // The user's day could not be kept (JuicioVisto never ran): the line is not told again.
  }
  EXPECT_FALSE(HayQueAvisar(fichero, F(2027, 3, 3)));
  TListaAvisos lista([] { return F(2027, 3, 3); });
  EXPECT_FALSE(lista.Abre(fichero).Perdidos.Hay());
}

TEST(LeeMarcasTexto, WhatDoesNotReadIsLeftOutLineByLine) {
  const std::string bueno = "hecho 00000000000000ff 2027-03-05 2027-03-03\n";
  EXPECT_EQ(LeeMarcasTexto("ostrel-marcas 1\n" + bueno).size(), 1u);
  EXPECT_EQ(LeeMarcasTexto(bueno).size(), 0u) << "no header";
  EXPECT_EQ(LeeMarcasTexto("ostrel-marcas 1\n" + bueno + bueno.substr(0, 44)).size(), 1u)
      << "a last line cut short";
  struct {
    const char* caso;
    std::string linea;
  } const casos[] = {
      {"upper-case hex", "hecho 00000000000000FF 2027-03-05 2027-03-03\n"},
      {"short hash", "hecho 0000000000000ff 2027-03-05 2027-03-03\n"},
      {"no such day", "hecho 00000000000000ff 2027-02-30 2027-03-03\n"},
      {"year 0", "manana 00000000000000ff 0000-03-05 2027-03-03\n"},
      {"another word", "listo 00000000000000ff 2027-03-05 2027-03-03\n"},
      {"trailing blank", "hecho 00000000000000ff 2027-03-05 2027-03-03 \n"},
      {"a NUL", std::string("hecho 00000000000000ff 2027-03-05 2027-03-0\0\n", 45)},
  };
  for (const auto& c : casos)
    EXPECT_EQ(LeeMarcasTexto("ostrel-marcas 1\n" + c.linea + bueno).size(), 1u) << c.caso;
  std::string muchas = "ostrel-marcas 1\n";
  for (std::size_t i = 0; i <= MaxMarcas; ++i) muchas += bueno;
  EXPECT_TRUE(LeeMarcasTexto(muchas).empty()) << "more lines than a list can mark";
}

TEST(LeeMarcasTexto, ReadsWhatItWrites) {
  const std::vector<TMarcaAviso> marcas{
      {TClaseMarca::Hecho, 0x0123456789abcdefULL, F(2027, 3, 5), F(2027, 3, 3)},
      {TClaseMarca::Manana, 0xffffffffffffffffULL, F(9999, 12, 31), F(1, 1, 1)}};
  EXPECT_EQ(LeeMarcasTexto(TextoMarcas(marcas)), marcas);
}

#ifndef _WIN32
// Another user of the same list keeps his own alert: the marks are this user's.
TEST_F(Marcas, AnotherUserOfTheListKeepsHisOwnAlert) {
  std::filesystem::permissions(carpeta.Ruta(), std::filesystem::perms::all);
  std::filesystem::permissions(fichero, std::filesystem::perms::all);
  EXPECT_EQ(MarcaEl(F(2027, 3, 3), 1, TClaseMarca::Hecho), "");
  EXPECT_EQ(prueba::EnProcesoSinPrivilegios([&] {
              if (ArrancaEl(F(2027, 3, 3)) != std::vector{L, L, N}) return 1;
              if (!HayQueAvisar(fichero, F(2027, 3, 3))) return 2;
              // His own marks, beside the list, do not touch ours.
              return MarcaEl(F(2027, 3, 3), 2, TClaseMarca::Hecho).empty() ? 0 : 3;
            }),
            0);
  EXPECT_EQ(ArrancaEl(F(2027, 3, 3)), (std::vector{H, L, N}));
}
#endif

}  // namespace
