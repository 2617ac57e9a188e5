/*
 * Watches a window for its first paint event, then prints the monotonic time and ends the process
 * from a queued call. That call needs a running event loop, and the watcher belongs to the window.
 */
#include "primer_fotograma.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class TVigiaPintura : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    // Later paints must not queue a second report.
    if (evento->type() == QEvent::Paint && !FVisto) {
      FVisto = true;
      // Queued: runs once this paint, the children's and the flush to the screen are done.
      QMetaObject::invokeMethod(
          this,
          [] {
            timespec ahora{};
            clock_gettime(CLOCK_MONOTONIC, &ahora);
            std::printf("%lld\n",
                        static_cast<long long>(ahora.tv_sec) * 1000000000LL + ahora.tv_nsec);
            std::fflush(stdout);
            // Skips destructors and stdio's own flushing, hence the explicit flush before it.
            std::_Exit(0);
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(objeto, evento);
  }

 private:
  bool FVisto = false;
};

}  // namespace

void SalAlPrimerFotograma(QWidget& ventana) {
  ventana.installEventFilter(new TVigiaPintura(&ventana));
}
