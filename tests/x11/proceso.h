#pragma once
// Child processes of a case: started with an environment of their own, ended by their id.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "espera_que.h"

namespace ostrel::x11 {

using namespace std::chrono_literals;
using TPlazo = std::chrono::milliseconds;

// Starts `orden` with exactly `entorno`; its output goes to the file `registro`. The descriptor
// `heredado` (if any) stays open in the child.
pid_t Lanza(const std::vector<std::string>& orden, const std::vector<std::string>& entorno,
            const std::filesystem::path& registro, int heredado = -1);

// The exit status once the child has ended, or nothing when it is still running at the deadline.
std::optional<int> EsperaFin(pid_t hijo, TPlazo plazo);

// Asks the child to end, then forces it; reaps it either way.
void Termina(pid_t hijo);

// The one wait of every test (tests/apoyo/espera_que.h).
using prueba::EsperaQue;

}  // namespace ostrel::x11
