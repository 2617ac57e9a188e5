// The user's name on POSIX: the login name of the effective user, else its number.

#include <pwd.h>
#include <unistd.h>

#include <string>

#include "ficheros_lista_sistema.h"

namespace ostrel::sistema {

TNombreFichero NombreUsuario() {
  const uid_t uid = ::geteuid();
  std::string nombre;
  if (const passwd* cuenta = ::getpwuid(uid); cuenta && cuenta->pw_name) nombre = cuenta->pw_name;
  if (nombre.empty() || nombre.find('/') != std::string::npos) nombre = std::to_string(uid);
  return nombre;
}

}  // namespace ostrel::sistema
