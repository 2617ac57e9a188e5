#pragma once
// Waiting in tests: always for a state, with a deadline, never for a fixed time.

#include <chrono>
#include <thread>

namespace prueba {

// Polls `condicion` until it holds or the deadline passes; true when it held. Between two looks
// `entre` runs: a short sleep, or for the window tests their event loop.
template <class TCondicion, class TEntre>
bool EsperaQue(TCondicion&& condicion, std::chrono::milliseconds plazo, TEntre&& entre) {
  const auto limite = std::chrono::steady_clock::now() + plazo;
  for (;;) {
    if (condicion()) return true;
    if (std::chrono::steady_clock::now() > limite) return false;
    entre();
  }
}

template <class TCondicion>
bool EsperaQue(TCondicion&& condicion, std::chrono::milliseconds plazo) {
  return EsperaQue(condicion, plazo,
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
}

}  // namespace prueba
