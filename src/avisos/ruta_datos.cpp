#include "ruta_datos.h"

namespace ostrel {

std::filesystem::path RutaDatos(const std::filesystem::path& programa) {
  auto nombre = programa.filename().native();
  const auto punto = nombre.rfind('.');
  if (punto != decltype(nombre)::npos) nombre.erase(punto);
  nombre += std::filesystem::path(".DAT").native();
  return programa.parent_path() / nombre;
}

}  // namespace ostrel
