/*
 * Checks how TextosDeGlobos groups lines into balloon texts: neighbours are joined by a newline
 * while the result fits in LimiteGlobo, order is kept, no line is split, and empty input gives no
 * balloon.
 */
#include "ventanas/comun/bandeja_aviso.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// As long as a due line gets: a date, two spaces, a notice of 100 characters.
QString Linea(QChar letra) { return QStringLiteral("22/03/2027  ") + QString(100, letra); }

TEST(TextosDeGlobos, CadaAvisoEnteroYNingunoFuera) {
  struct TCaso {
    const char* Nombre;
    QStringList Lineas;
    QStringList Globos;
  };
  // Each line is 12 + 100 = 112 characters, so two with their newline make 225 and three 338: the
  // cases need LimiteGlobo between the two.
  const QString a = Linea(u'a'), b = Linea(u'b'), c = Linea(u'c');
  const QString largo(LimiteGlobo, u'x');
  const TCaso casos[] = {
      {"nothing", {}, {}},
      {"one short", {QStringLiteral("22/03/2027  Cita")}, {QStringLiteral("22/03/2027  Cita")}},
      {"two fit", {a, b}, {a + u'\n' + b}},
      {"the third takes a new balloon", {a, b, c}, {a + u'\n' + b, c}},
      {"a line of the whole limit", {a, largo, b}, {a, largo, b}},
      {"a NUL stays inside its line",
       {QStringLiteral("x") + QChar(u'\0') + QStringLiteral("y")},
       {QStringLiteral("x\u2400y")}},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.Nombre);
    const QStringList globos = TextosDeGlobos(caso.Lineas);
    EXPECT_EQ(globos, caso.Globos);
    for (const QString& globo : globos) EXPECT_LE(globo.size(), LimiteGlobo);
  }
}

}  // namespace
}  // namespace ostrel
