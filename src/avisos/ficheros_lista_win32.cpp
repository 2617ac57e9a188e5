// The user's name on Windows: the account name of the process, else USERNAME.

#include <windows.h>

#include <cwchar>
#include <string>

#include "ficheros_lista_sistema.h"

namespace ostrel::sistema {

TNombreFichero NombreUsuario() {
  wchar_t nombre[257];
  DWORD largo = 257;
  std::wstring texto;
  if (::GetUserNameW(nombre, &largo) && largo > 1) texto.assign(nombre, largo - 1);
  if (texto.empty())
    if (const wchar_t* variable = ::_wgetenv(L"USERNAME")) texto = variable;
  // What a file name may not hold.
  for (wchar_t& c : texto)
    if (c < 32 || std::wcschr(L"\\/:*?\"<>|", c)) c = L'_';
  return texto.empty() ? L"usuario" : texto;
}

}  // namespace ostrel::sistema
