#pragma once
// The grid's vertical scroll bar, drawn by the application's style a band at a time. Qt's raster
// engine hands every fill taller than about a hundred rows to its thread pool; the style's groove
// gradient runs the whole height of the bar, so the first frame would start half a dozen threads
// and wait for them, for a few pixels of colour. Drawn in bands, every fill stays on this thread
// and the pixels are the same.

#include <QProxyStyle>

namespace ostrel {

class TEstiloBarra : public QProxyStyle {
 public:
  // Short enough that no fill is split among threads.
  static constexpr int AltoBanda = 64;

  using QProxyStyle::QProxyStyle;

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* opcion,
                          QPainter* pintor, const QWidget* widget = nullptr) const override;
};

}  // namespace ostrel
