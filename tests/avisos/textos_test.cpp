/*
 * Pins, by exact comparison, the Spanish texts built from a notice's fields, from counts and from
 * a grid row. The tests build their own values and share no state, so they can run in any order.
 * Expected texts are UTF-8 although the record holds Windows-1252 bytes, and lines inside a
 * message are parted by a lone \r.
 */
#include "avisos/textos.h"

#include <gtest/gtest.h>

#include "avisos/rejilla.h"
#include "carpeta_temporal.h"

using namespace ostrel;
using prueba::Aviso;

namespace {

TEST(NumeroConCeros, PadsButNeverCuts) {
  struct {
    std::uint16_t n;
    std::uint8_t ancho;
    const char* esperado;
  } casos[] = {{7, 2, "07"},    {0, 2, "00"},        {9, 4, "0009"},
               {123, 2, "123"}, {65535, 0, "65535"}, {5, 0, "5"}};
  for (const auto& c : casos) EXPECT_EQ(NumeroConCeros(c.n, c.ancho), c.esperado);
}

TEST(TextosDeFila, AdvanceAndRepetition) {
  EXPECT_EQ(TextoFecha(5, 3, 2004), "05/03/2004");
  EXPECT_EQ(TextoAntelacion(Aviso(1, 1, 2027, 1)), "1 días");
  EXPECT_EQ(TextoRepeticion(Aviso(1, 1, 2027, 0, true, 1, 2)), "1 meses");
  EXPECT_EQ(TextoRepeticion(Aviso(1, 1, 2027, 0, true, 12, 3)), "12 años");
  // With the repeat flag off the 7 is ignored; with it on, an unknown unit still shows both
  // numbers.
  EXPECT_EQ(TextoRepeticion(Aviso(1, 1, 2027, 0, false, 7, 0)), "(no repetir)");
  EXPECT_EQ(TextoRepeticion(Aviso(1, 1, 2027, 0, true, 7, 9)), "7 (unidad 9 desconocida)");
}

TEST(TextosDeFila, TextIsWindows1252AndNeverReadBeyondTheRecord) {
  TAviso aviso = Aviso(1, 1, 2027);
  PonTextoAviso(aviso,
                "\xBF"
                "Ma\xF1"
                "ana? 5\x80");
  EXPECT_EQ(TextoDelAviso(aviso), "¿Mañana? 5€");
  // Byte 0 is the length. A record claiming 255 must still yield only the 100 bytes the text
  // holds.
  aviso.Texto[0] = 255;
  EXPECT_EQ(TextoAviso(aviso).size(), 100u);
  PonTextoAviso(aviso, std::string(150, 'a'));
  EXPECT_EQ(aviso.Texto[0], 100);
}

TEST(Mensajes, TotalAlertAndJoin) {
  EXPECT_EQ(TextoTotal(0), "TOTAL: 0 avisos.");
  EXPECT_EQ(TextoTotal(1), "TOTAL: 1 avisos.");
  EXPECT_EQ(TextoAlertaEnLimite(1), "Hay 1 aviso en el límite.");
  EXPECT_EQ(TextoAlertaEnLimite(3), "Hay 3 avisos en el límite.");
  EXPECT_EQ(UneMensaje("a"), "a");
  // Leading empty parts leave no separator, as the next case shows.
  EXPECT_EQ(UneMensaje("a", "", "c"), "a\r\rc");
  EXPECT_EQ(UneMensaje("", "", "", "", "e"), "e");
  EXPECT_EQ(UneMensaje(""), "");
}

TEST(Mensajes, DeleteQuestionUsesTheRowAsShown) {
  TRejilla r;
  r.SetRowCount(2);
  const char* textos[] = {"21/12/2026", "9 días", "(no repetir)", "Pagar"};
  for (int col = 0; col < 4; ++col) r.SetTexto(col, 1, textos[col]);
  EXPECT_EQ(TextoConfirmacionBorrado(r, 1),
            "¿Borro el aviso?\r\rFecha: 21/12/2026\rAntelación: 9 días\rRepetir: (no repetir)\r"
            "Aviso: Pagar");
}

}  // namespace
