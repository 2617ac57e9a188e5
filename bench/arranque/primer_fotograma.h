#pragma once

class QWidget;

// Ends the process as soon as `ventana` has painted its first frame, after printing the
// monotonic clock in nanoseconds on stdout: the moment the measuring program waits for.
void SalAlPrimerFotograma(QWidget& ventana);
