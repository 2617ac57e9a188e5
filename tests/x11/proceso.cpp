/*
 * Forks and execs a command with its output appended to a log, then polls for its end and reduces
 * it to one number.
 */
#include "proceso.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrel::x11 {

namespace {
// The pointers lead into `textos`, which must outlive them; exec needs the closing null.
std::vector<char*> Punteros(const std::vector<std::string>& textos) {
  std::vector<char*> punteros;
  for (const auto& texto : textos) punteros.push_back(const_cast<char*>(texto.c_str()));
  punteros.push_back(nullptr);
  return punteros;
}
}  // namespace

pid_t Lanza(const std::vector<std::string>& orden, const std::vector<std::string>& entorno,
            const std::filesystem::path& registro, int heredado) {
  auto argumentos = Punteros(orden);
  auto variables = Punteros(entorno);
  const pid_t hijo = fork();
  if (hijo != 0) return hijo;
  const int nulo = open("/dev/null", O_RDONLY);
  const int salida = open(registro.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  dup2(nulo, 0);
  dup2(salida, 1);
  dup2(salida, 2);
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != heredado) close(fd);
  execvpe(argumentos[0], argumentos.data(), variables.data());
  // Reached only if exec fails; _exit skips the exit handlers copied from the parent.
  _exit(127);
}

std::optional<int> EsperaFin(pid_t hijo, TPlazo plazo) {
  int estado = 0;
  const bool fin = EsperaQue([&] { return waitpid(hijo, &estado, WNOHANG) == hijo; }, plazo);
  if (!fin) return std::nullopt;
  // A child ended by SIGKILL (9) gives 137. The wait has reaped it, so its pid must not be used
  // again.
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

void Termina(pid_t hijo) {
  // kill would take 0 or a negative id as a group of processes.
  if (hijo <= 0) return;
  kill(hijo, SIGTERM);
  if (EsperaFin(hijo, 5s)) return;
  kill(hijo, SIGKILL);
  waitpid(hijo, nullptr, 0);
}

}  // namespace ostrel::x11
