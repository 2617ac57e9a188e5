#pragma once
// The core speaks UTF-8 with carriage-return line breaks; Qt wants QString with line feeds.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "avisos/ruta_utf8.h"

namespace ostrel {

inline QString QTexto(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A lone carriage return ends a line in the program's messages.
inline QString QTextoMensaje(std::string_view utf8) {
  return QTexto(utf8).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

inline std::string Utf8(const QString& texto) { return texto.toUtf8().toStdString(); }

// A path as Qt names it, whatever characters it holds.
inline QString QRuta(const std::filesystem::path& ruta) { return QTexto(Utf8(ruta)); }

}  // namespace ostrel
