/*
 * Finds controls whose keyboard focus cannot be seen, by comparing pictures of each one with and
 * without it. The tab order is collected first, then real Tab presses walk it, so the window must
 * be active and visible.
 */
#include "foco.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <cstdlib>

namespace prueba {

namespace {
// True when an ancestor below the window takes Tab itself, as a combo box does for its inner edit.
bool ParteDeOtro(const QWidget* control, const QWidget* ventana) {
  for (const QWidget* padre = control->parentWidget(); padre && padre != ventana;
       padre = padre->parentWidget())
    if (padre->focusPolicy() & Qt::TabFocus) return true;
  return false;
}
// A mark a person sees: a few pixels that change clearly, not a shade of the same colour.
bool SeVeLaDiferencia(const QImage& con, const QImage& sin) {
  if (con.size() != sin.size()) return true;
  int claros = 0;
  for (int y = 0; y < con.height(); ++y)
    for (int x = 0; x < con.width(); ++x) {
      const QColor a = con.pixelColor(x, y), b = sin.pixelColor(x, y);
      // The channel that changes most decides: a pixel counts from a difference of 64, and eight
      // such pixels make a mark.
      const int diferencia = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue())});
      if (diferencia >= 64) ++claros;
    }
  return claros >= 8;
}

}  // namespace

std::vector<QWidget*> CadenaDeFoco(QWidget& ventana) {
  std::vector<QWidget*> cadena;
  QWidget* control = ventana.nextInFocusChain();
  for (; control && control != &ventana; control = control->nextInFocusChain())
    if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() && control->isEnabled() &&
        control->window() == &ventana && !ParteDeOtro(control, &ventana))
      cadena.push_back(control);
  return cadena;
}

std::vector<std::string> SinMarcaDeFoco(QWidget& ventana) {
  std::vector<std::string> sinMarca;
  const std::vector<QWidget*> cadena = CadenaDeFoco(ventana);
  if (cadena.empty()) return {"(nothing takes the focus)"};
  // From the last control, Tab brings the keyboard focus to the first.
  cadena.back()->setFocus(Qt::OtherFocusReason);
  // The walk starts with a real key press because focus given by setFocus with OtherFocusReason
  // may draw no mark.
  QTest::keyClick(cadena.back(), Qt::Key_Tab);
  for (QWidget* control : cadena) {
    if (QApplication::focusWidget() != control &&
        !(control->focusProxy() && QApplication::focusWidget() == control->focusProxy())) {
      sinMarca.push_back(control->objectName().toStdString() + " (Tab did not reach it)");
      // Focus is forced so that the walk can go on from here.
      control->setFocus(Qt::OtherFocusReason);
    }
    const QImage con = control->grab().toImage();
    // This Tab takes the focus away for the second picture and also brings it to the next control,
    // which the next turn checks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (!SeVeLaDiferencia(con, control->grab().toImage()))
      sinMarca.push_back(control->objectName().toStdString());
  }
  return sinMarca;
}

}  // namespace prueba
