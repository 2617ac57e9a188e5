#pragma once
// What the program sets up before its main window: title, version, icon, the windows' font,
// and Qt's own box buttons (Yes, No, Cancel) in Spanish where that translation is installed.

#include <QApplication>
#include <filesystem>

namespace ostrel {

void PreparaAplicacion(QApplication& aplicacion);

// The running executable's full path, whatever characters it holds.
std::filesystem::path RutaDelPrograma();

}  // namespace ostrel
