#pragma once
// Waiting in window tests: always for a state, with a deadline, never for a fixed time.

#include <QWidget>
#include <functional>
#include <memory>

namespace prueba {

// Long enough for a loaded machine, short enough that a missing window fails soon.
inline constexpr int PlazoMs = 5000;

// Blocks: runs the event loop until `condicion` holds. False when the deadline came first.
// (prueba::EsperaQue of tests/apoyo/espera_que.h, with the event loop between two looks.)
bool EsperaQue(const std::function<bool()>& condicion, int plazoMs = PlazoMs);

// Blocks until every event posted so far has been handled (what they post in turn included,
// up to a few rounds): after it, nothing that the last input set going is still on its way.
void VaciaCola();

// Does not block: runs `paso` from whichever event loop is running, a modal box's own
// included, every few milliseconds, until it returns true or the deadline passes; then
// `alVencer` runs instead.
void MientrasNo(std::function<bool()> paso, std::function<void()> alVencer, int plazoMs = PlazoMs);

// Counts the paint events a widget receives from now on.
class TCuentaPinturas {
 public:
  explicit TCuentaPinturas(QWidget& widget);
  ~TCuentaPinturas();
  TCuentaPinturas(const TCuentaPinturas&) = delete;
  TCuentaPinturas& operator=(const TCuentaPinturas&) = delete;
  int Veces() const;
  // Blocks until the widget has painted more than `veces` times; false at the deadline.
  bool EsperaMasDe(int veces) const;

 private:
  class TFiltro;
  std::unique_ptr<TFiltro> FFiltro;
};

}  // namespace prueba
