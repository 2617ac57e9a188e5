/*
 * Starts a program with its three standard streams on pipes and gathers what it writes until it
 * ends or a deadline passes. The constructor forks and execs; Lee moves what has arrived into
 * FResultado, and EsperaSalida and Espera loop on it. Espera also reaps the child and sets FPid to
 * -1, so Termina or Mata comes last, and the destructor kills only a child not yet reaped.
 */
#include "proceso.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "carpeta_temporal.h"

namespace prueba {

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

// Copies the build's file once into a folder every user may enter and read.
fs::path Alcanzable(const fs::path& original) {
  static TCarpetaTemporal carpeta;
  const fs::path copia = carpeta / original.filename().string();
  // Later calls reuse the copy, so two originals with the same file name would share one.
  if (!fs::exists(copia)) {
    fs::copy_file(original, copia);
    fs::permissions(copia, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  return copia;
}

int Milisegundos(Reloj::time_point hasta) {
  const auto quedan = std::chrono::duration_cast<std::chrono::milliseconds>(hasta - Reloj::now());
  // poll takes a negative timeout as no limit, so a passed deadline must give 0.
  return quedan.count() < 0 ? 0 : static_cast<int>(quedan.count());
}

}  // namespace

std::vector<std::pair<std::string, std::optional<std::string>>> EntornoFalla(const TFalla& falla) {
  // Entries with nullopt are unset in the child, so a value in the test's own environment does not
  // reach it. {"fcntl", "", 1, ruta, false, true} gives VEZ "1" and PARA "1", with ERRNO and MATA
  // unset.
  std::vector<std::pair<std::string, std::optional<std::string>>> entorno = {
      {"LD_PRELOAD", BibliotecaFalla().string()},
      // A sanitized build wants its runtime first; the library only wraps calls.
      {"ASAN_OPTIONS", "verify_asan_link_order=0"},
      {"OSTREL_FALLA_LLAMADA", falla.Llamada},
      {"OSTREL_FALLA_VEZ", std::to_string(falla.Vez)},
      {"OSTREL_FALLA_RUTA", falla.Ruta.empty() ? std::nullopt : std::optional(falla.Ruta)},
      {"OSTREL_FALLA_ERRNO", falla.Error.empty() ? std::nullopt : std::optional(falla.Error)},
      {"OSTREL_FALLA_MATA", falla.Mata ? std::optional<std::string>("1") : std::nullopt},
      {"OSTREL_FALLA_PARA", falla.Para ? std::optional<std::string>("1") : std::nullopt}};
  return entorno;
}

fs::path ProgramaLista() { return Alcanzable(OSTREL_LISTA_PRUEBA); }
fs::path BibliotecaFalla() { return Alcanzable(OSTREL_FALLA_LLAMADA_SO); }

TProceso::TProceso(const TOrden& orden) {
  int entrada[2], salida[2], errores[2];
  // dup2 clears close-on-exec on the copies at 0, 1 and 2 only; a write end leaking into another
  // child would keep its reader from seeing the end of the stream.
  if (::pipe2(entrada, O_CLOEXEC) != 0 || ::pipe2(salida, O_CLOEXEC) != 0 ||
      ::pipe2(errores, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  // argv points into these strings, so they must stay unchanged until execv.
  std::vector<std::string> argumentos = orden.Argumentos;
  std::vector<char*> argv;
  for (auto& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  FPid = ::fork();
  if (FPid < 0) throw std::runtime_error("fork");
  if (FPid == 0) {
    ::dup2(entrada[0], 0);
    ::dup2(salida[1], 1);
    ::dup2(errores[1], 2);
    for (const auto& [nombre, valor] : orden.Entorno) {
      if (valor)
        ::setenv(nombre.c_str(), valor->c_str(), 1);
      else
        ::unsetenv(nombre.c_str());
    }
    if (!orden.Carpeta.empty() && ::chdir(orden.Carpeta.c_str()) != 0) ::_exit(126);
    // Without root the program runs as the caller. The user changes last, since after setuid the
    // groups can no longer be set.
    if (orden.Usuario && ::geteuid() == 0) {
      const uid_t usuario = *orden.Usuario;
      if (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(usuario)) != 0 ||
          ::setuid(usuario) != 0)
        ::_exit(125);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(entrada[0]);
  ::close(salida[1]);
  ::close(errores[1]);
  FEntrada = entrada[1];
  FSalida = salida[0];
  FErrores = errores[0];
}

TProceso::~TProceso() {
  if (FPid > 0) Mata();
}

// Reads what is there, waiting at most plazoMs for something to come.
void TProceso::Lee(int plazoMs) {
  // poll skips a negative descriptor and leaves its revents 0, so a stream already closed is
  // passed over.
  pollfd fds[2] = {{FSalida, POLLIN, 0}, {FErrores, POLLIN, 0}};
  if (::poll(fds, 2, plazoMs) <= 0) return;
  for (int i = 0; i < 2; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char bloque[4096];
    const ssize_t n = ::read(fds[i].fd, bloque, sizeof bloque);
    int& fd = i == 0 ? FSalida : FErrores;
    if (n <= 0) {
      ::close(fd);
      fd = -1;
      continue;
    }
    (i == 0 ? FResultado.Salida : FResultado.Errores).append(bloque, static_cast<std::size_t>(n));
  }
}

bool TProceso::EsperaSalida(const std::string& texto, std::chrono::milliseconds plazo) {
  const auto hasta = Reloj::now() + plazo;
  // The search covers all the output gathered so far: a text split between two reads is found, and
  // one already read returns at once.
  while (FResultado.Salida.find(texto) == std::string::npos) {
    if (FSalida < 0 || Reloj::now() >= hasta) return false;
    Lee(Milisegundos(hasta));
  }
  return true;
}

TResultado TProceso::Espera(std::chrono::milliseconds plazo) {
  // Both streams are drained before waitpid, as a child blocked on a full pipe would never end.
  const auto hasta = Reloj::now() + plazo;
  while ((FSalida >= 0 || FErrores >= 0) && Reloj::now() < hasta) Lee(Milisegundos(hasta));
  if (FSalida >= 0 || FErrores >= 0) {
    FResultado.Plazo = true;
    ::kill(FPid, SIGKILL);
  }
  int estado = 0;
  ::waitpid(FPid, &estado, 0);
  FPid = -1;
  for (int* fd : {&FEntrada, &FSalida, &FErrores}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  // An exit status of 3 gives Codigo 3 and Senal 0; a SIGKILL leaves Codigo at -1 and sets Senal
  // to 9.
  if (WIFEXITED(estado)) FResultado.Codigo = WEXITSTATUS(estado);
  if (WIFSIGNALED(estado)) FResultado.Senal = WTERMSIG(estado);
  return FResultado;
}

TResultado TProceso::Termina(std::chrono::milliseconds plazo) {
  if (FEntrada >= 0) ::close(FEntrada);
  FEntrada = -1;
  return Espera(plazo);
}

bool TProceso::EsperaParado() {
  siginfo_t info{};
  // WNOWAIT leaves the state uncollected, so Espera can still reap a child that ended; WEXITED
  // makes such an end finish the wait.
  if (::waitid(P_PID, static_cast<id_t>(FPid), &info, WSTOPPED | WEXITED | WNOWAIT) != 0)
    return false;
  return info.si_code == CLD_STOPPED;
}

void TProceso::Continua() {
  // Its stop is taken from the child's state, so that a later waitpid sees its end.
  siginfo_t info{};
  ::waitid(P_PID, static_cast<id_t>(FPid), &info, WSTOPPED | WNOHANG);
  ::kill(FPid, SIGCONT);
}

TResultado TProceso::Mata() {
  if (FPid > 0) ::kill(FPid, SIGKILL);
  return Espera(std::chrono::seconds(30));
}

TResultado Ejecuta(const TOrden& orden, std::chrono::milliseconds plazo) {
  TProceso proceso(orden);
  return proceso.Termina(plazo);
}

}  // namespace prueba
