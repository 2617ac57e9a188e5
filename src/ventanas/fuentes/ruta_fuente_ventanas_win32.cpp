#include "ruta_fuente_ventanas.h"

namespace ostrel {

// No Wine folders here: the deploy folder carries the files beside the program.
std::vector<std::filesystem::path> CandidatasFuenteVentanas(const std::filesystem::path& programa,
                                                            const char* nombre) {
  return {programa.parent_path() / nombre};
}

}  // namespace ostrel
