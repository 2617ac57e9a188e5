// The list as the program works on it, driven from the command line, for tests that need a
// process of its own: one killed or failed at a chosen call, one run as another user, one that
// holds the list while another starts.
//
//   lista_prueba FICHERO [ORDEN...]
//     inserta:TEXTO   a notice of 01/01/2030 with that text
//     borra:N         the notice of row N
//     guarda          the save that Terminar makes
//     cambiado        whether the file changed behind the list's back
//     pendiente       whether the list still has changes to save
//     espera          says "esperando" and holds the list until its input ends
//
// One line per step on the standard output; the first says what opening found. Every step is
// run; exit status 0 when all went through, 1 when one failed, 2 for a wrong call.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "aviso_prueba.h"
#include "avisos/errores.h"
#include "avisos/lista_avisos.h"

using namespace ostrel;

namespace {

constexpr TFecha Hoy{std::chrono::year{2024}, std::chrono::March, std::chrono::day{20}};

void Dice(const std::string& linea) {
  std::cout << linea << std::endl;  // flushed: a test may be waiting for it
}

bool Paso(TListaAvisos& lista, std::string_view orden) {
  if (orden.rfind("inserta:", 0) == 0) {
    const auto negativa = lista.Inserta(prueba::Aviso(1, 1, 2030, 0, false, 0, 0, orden.substr(8)));
    Dice("insertado negativa=" + std::to_string(static_cast<int>(negativa)));
    return negativa == TNegativa::Ninguna;
  }
  if (orden.rfind("borra:", 0) == 0) {
    const auto negativa = lista.Borra(std::stoi(std::string(orden.substr(6))));
    Dice("borrado negativa=" + std::to_string(static_cast<int>(negativa)));
    return negativa == TNegativa::Ninguna;
  }
  if (orden == "guarda") {
    try {
      lista.Guarda();
    } catch (const TErrorEntradaSalida& error) {
      Dice("error-guardado " + std::to_string(error.Codigo()) + ": " + error.what());
      return false;
    } catch (const std::exception& error) {
      Dice(std::string("error-guardado: ") + error.what());
      return false;
    }
    Dice("guardado");
    return true;
  }
  if (orden == "cambiado") {
    Dice(std::string("cambiado=") + (lista.CambiadoFuera() ? "1" : "0"));
    return true;
  }
  if (orden == "pendiente") {
    Dice(std::string("pendiente=") + (lista.NecesitaGuardar() ? "1" : "0"));
    return true;
  }
  if (orden == "espera") {
    Dice("esperando");
    std::string linea;
    while (std::getline(std::cin, linea)) {
    }
    return true;
  }
  std::cerr << "lista_prueba: orden desconocida: " << orden << '\n';
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: lista_prueba FICHERO [ORDEN...]\n";
    return 2;
  }
  TListaAvisos lista([] { return Hoy; });
  const TApertura apertura = lista.Abre(argv[1]);
  Dice("abierta cargada=" + std::to_string(apertura.Cargada) +
       " otra_copia=" + std::to_string(apertura.OtraCopia) +
       " otro_programa=" + std::to_string(apertura.OtroPrograma) +
       " completado=" + std::to_string(apertura.GuardadoCompletado) + " avisos=" +
       std::to_string(lista.NumAvisos()) + " apartada=" + apertura.CopiaApartada.string() +
       " motivo=" + std::to_string(static_cast<int>(apertura.MotivoApartada)) +
       " ajena=" + apertura.CopiaAjena.string());
  if (!apertura.Cargada) Dice("error-apertura: " + apertura.Error);
  if (apertura.OtroPrograma) Dice("bloquea: " + apertura.ProgramaQueBloquea);
  int estado = 0;
  for (int i = 2; i < argc; ++i)
    if (!Paso(lista, argv[i])) estado = 1;
  return estado;
}
