/*
 * Checks how the dialog's fields become a stored record, comparing whole records as bytes and
 * expecting exceptions for bad input.
 */
#include "avisos/aviso_nuevo.h"

#include <gtest/gtest.h>

#include "avisos/errores.h"
#include "carpeta_temporal.h"

using namespace ostrel;

TEST(AvisoNuevo, FieldsFromTheDialogAndZerosElsewhere) {
  const std::string cien(100, 'x');
  // Month index 2 is stored as 3. In Windows-1252 ñ takes one byte, so the opening words take 16
  // and leave 84 of the 100 for cien.
  const TAviso aviso = AvisoNuevo({15, 2, 2031, 99, false, 7, 0, "Cita en Logroño " + cien});
  TAviso esperado = prueba::Aviso(15, 3, 2031, 99, false, 7, 0);
  PonTextoAviso(esperado, "Cita en Logro\xF1o " + cien.substr(0, 84));
  EXPECT_EQ(prueba::Bytes(aviso), prueba::Bytes(esperado));
  EXPECT_EQ(aviso.Texto[0], 100);
  // Bytes 111 to 261, the last of the record, stay zero.
  EXPECT_EQ(prueba::Bytes(aviso).substr(111), std::string(151, '\0'));
}

TEST(AvisoNuevo, AnUnselectedMonthGivesMonthZeroWhichIsNotReadable) {
  const TAviso aviso = AvisoNuevo({10, -1, 2027, 5, true, 7, 0, ""});
  EXPECT_EQ(aviso.Mes, 0);
  EXPECT_THROW(CompruebaFechaLegible(aviso), TErrorFecha);
  // A day its month lacks is readable: it counts as the month's last day.
  EXPECT_NO_THROW(CompruebaFechaLegible(AvisoNuevo({31, 3, 2027, 5, true, 7, 0, ""})));
}

TEST(AvisoNuevo, ATextTheFileCannotHoldIsRefused) {
  EXPECT_THROW(AvisoNuevo({1, 0, 2027, 0, false, 1, 0, "→"}), TError);
}
