/*
 * Saves four notices to a real file, lists them for a fixed day and compares the whole
 * tab-separated output, which covers each state a row can show.
 */
#include "listado.h"

#include <gtest/gtest.h>

#include <memory>

#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"

using namespace ostrel;
using namespace std::chrono;
using prueba::Aviso;

TEST(Listado, RowsAsTheWindowShowsThemAndTheTotal) {
  prueba::TCarpetaTemporal carpeta;
  auto avisos = std::make_unique<TObjAvisos>();
  avisos->Inicializa(MaxAvisos);
  // The second notice repeats weekly from 13/12: 20/12 is already past on 22/12, so it rolls to
  // 27/12, and 6 days' advance puts its limit at 21/12. Its tab, backslash and line break are
  // escaped to keep one row per line.
  for (const TAviso& a :
       {Aviso(21, 12, 2026, 0, false, 0, 0, "Pasado"),
        Aviso(13, 12, 2026, 6, true, 1, 1, "a\tb\\c\r\n"),
        Aviso(1, 6, 2027, 0, false, 0, 0, "Normal"), Aviso(1, 0, 2027, 0, false, 0, 0, "Mala")})
    avisos->Anade(a);
  const auto fichero = carpeta / "Ostrel.DAT";
  avisos->Guarda(fichero);
  const std::string antes = prueba::LeeBytes(fichero);
  EXPECT_EQ(ListadoAvisos(fichero, year{2026} / 12 / 22),
            "1\t21/12/2026\t0 días\t(no repetir)\tPasado\tcaducado\n"
            "2\t27/12/2026\t6 días\t1 semanas\ta\\tb\\\\c\\r\\n\ten-limite\n"
            "3\t01/06/2027\t0 días\t(no repetir)\tNormal\tnormal\n"
            "4\t01/00/2027\t0 días\t(no repetir)\tMala\tfecha-invalida\n"
            "TOTAL: 4 avisos.\n");
  EXPECT_EQ(prueba::LeeBytes(fichero), antes);  // rolled dates are never written back
}
