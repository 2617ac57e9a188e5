#pragma once
// Dates written briefly in the dialog's tests, and read back in failure messages.

#include <chrono>
#include <string>

#include "avisos/fecha.h"

namespace prueba {

constexpr ostrel::TFecha Fecha(int ano, unsigned mes, unsigned dia) {
  return std::chrono::year{ano} / std::chrono::month{mes} / std::chrono::day{dia};
}

inline std::string Texto(ostrel::TFecha f) {
  return std::to_string(int{f.year()}) + "-" + std::to_string(unsigned{f.month()}) + "-" +
         std::to_string(unsigned{f.day()});
}

}  // namespace prueba
