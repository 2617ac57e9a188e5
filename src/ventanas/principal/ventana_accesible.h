#pragma once
// What assistive technology reads of the main window beyond Qt's own: the window is a frame
// (a plain widget would be read as a filler), and an open context menu is one of the
// application's windows, found from the application as its items' focus events say.

namespace ostrel {

// Makes Qt ask us for these interfaces; once is enough, more is harmless. Call it before the
// main window is made.
void InstalaVentanaAccesible();

}  // namespace ostrel
