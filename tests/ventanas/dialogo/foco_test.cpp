// Every control of the notice dialog shows when it has the keyboard focus: the calendar on its
// highlighted day, the unit list on its selected entry, and the rest.

#include "foco.h"

#include <gtest/gtest.h>

#include <QTest>

#include "ventanas/dialogo/frm_avisos.h"

namespace {

TEST(FocoDialogo, EveryControlTabReachesShowsTheFocus) {
  ostrel::TfrmAvisos dialogo([] { return ostrel::TFecha{std::chrono::year{2027} / 3 / 20}; },
                             nullptr);
  dialogo.show();
  dialogo.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
  ASSERT_EQ(prueba::CadenaDeFoco(dialogo).size(), 10u);
  EXPECT_EQ(prueba::SinMarcaDeFoco(dialogo), std::vector<std::string>{});
  dialogo.close();
}

}  // namespace
