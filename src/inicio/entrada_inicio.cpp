#include "entrada_inicio.h"

#include <windows.h>

namespace ostrel {

namespace {

constexpr wchar_t ClaveInicio[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where Task Manager and Settings keep an entry's switch: the first byte of its value is even
// while it is on, odd when it was turned off.
constexpr wchar_t ClaveAprobados[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr wchar_t Nombre[] = L"Ostrel";

}  // namespace

bool EntradaInicioActiva() {
  if (RegGetValueW(HKEY_CURRENT_USER, ClaveInicio, Nombre, RRF_RT_REG_SZ, nullptr, nullptr,
                   nullptr) != ERROR_SUCCESS)
    return false;
  BYTE estado[12]{};
  DWORD largo = sizeof estado;
  if (RegGetValueW(HKEY_CURRENT_USER, ClaveAprobados, Nombre, RRF_RT_REG_BINARY, nullptr, estado,
                   &largo) != ERROR_SUCCESS ||
      largo == 0)
    return true;  // never switched: on
  return (estado[0] & 1) == 0;
}

}  // namespace ostrel
