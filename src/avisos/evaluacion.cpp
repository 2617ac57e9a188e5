/*
 * Judges one notice against today and, when it is past and repeats, rolls its date forward first.
 * EvaluaAviso rejects unreadable dates, returns Caducado for past notices that cannot repeat, and
 * otherwise lets Avanza turn the date into a count of years, months or days, from which
 * IntervalosNecesarios gets the number of steps. The distance from today to the resulting date
 * then decides the state.
 */
#include "evaluacion.h"

#include <cstdint>

namespace ostrel {

using namespace std::chrono;

namespace {

struct TPartesHoy {
  int Ano, Mes, Dia;
};

TPartesHoy Partes(TFecha hoy) {
  return {static_cast<int>(hoy.year()), static_cast<int>(static_cast<unsigned>(hoy.month())),
          static_cast<int>(static_cast<unsigned>(hoy.day()))};
}

// The fewest n >= 1 intervals of `paso` from `inicio` that reach `objetivo` or pass it,
// where reaching it exactly counts only when `alcanzaIgual`. inicio <= objetivo.
long long IntervalosNecesarios(long long inicio, long long objetivo, long long paso,
                               bool alcanzaIgual) {
  const long long distancia = objetivo - inicio;
  if (alcanzaIgual && distancia % paso == 0 && distancia / paso >= 1) return distancia / paso;
  // Rounds up past the target: a distance of 10 in steps of 7 gives 2. An exact 14 gives 3 here,
  // when equality does not count.
  return distancia / paso + 1;
}

void Avanza(TAviso& aviso, TFecha hoy) {
  const TPartesHoy h = Partes(hoy);
  const long long r = aviso.Repeticion;
  switch (aviso.Unidad) {
    case 3: {  // years: day and month stay
      const bool mismoAnoBasta = aviso.Mes > h.Mes || (aviso.Mes == h.Mes && aviso.Dia >= h.Dia);
      const long long n = IntervalosNecesarios(aviso.Ano, h.Ano, r, mismoAnoBasta);
      aviso.Ano = static_cast<std::uint16_t>(aviso.Ano + n * r);
      break;
    }
    case 2: {  // months: the day stays, even past the new month's end
      const long long inicio = aviso.Ano * 12LL + (aviso.Mes - 1);
      const long long objetivo = h.Ano * 12LL + (h.Mes - 1);
      // From 31 January 2024, monthly, with today 1 March: 24288 to 24290 is 2 steps, and day 31
      // is not before day 1, so March serves. With day 10 and today 15 March it takes 3, to April.
      const long long n = IntervalosNecesarios(inicio, objetivo, r, aviso.Dia >= h.Dia);
      const long long nuevo = inicio + n * r;
      aviso.Ano = static_cast<std::uint16_t>(nuevo / 12);
      aviso.Mes = static_cast<std::uint16_t>(nuevo % 12 + 1);
      break;
    }
    default: {  // days or weeks, counted on day numbers
      const long long paso = aviso.Unidad == 1 ? 7 * r : r;
      const long long inicio =
          DiaDeFecha(aviso.Dia, aviso.Mes, aviso.Ano).time_since_epoch().count();
      const long long objetivo = sys_days{hoy}.time_since_epoch().count();
      const long long n = IntervalosNecesarios(inicio, objetivo, paso, true);
      const TFecha nueva{sys_days{days{inicio + n * paso}}};
      aviso.Dia = static_cast<std::uint16_t>(static_cast<unsigned>(nueva.day()));
      aviso.Mes = static_cast<std::uint16_t>(static_cast<unsigned>(nueva.month()));
      aviso.Ano = static_cast<std::uint16_t>(static_cast<int>(nueva.year()));
      break;
    }
  }
}

}  // namespace

bool EsPasado(const TAviso& aviso, TFecha hoy) {
  const TPartesHoy h = Partes(hoy);
  if (aviso.Ano != h.Ano) return aviso.Ano < h.Ano;
  if (aviso.Mes != h.Mes) return aviso.Mes < h.Mes;
  return aviso.Dia < h.Dia;
}

bool RepiteDeVerdad(const TAviso& aviso) {
  // A positive interval also keeps IntervalosNecesarios from dividing by zero.
  return aviso.Repetir != 0 && aviso.Repeticion > 0 && aviso.Unidad <= 3;
}

TEstadoFila EvaluaAviso(TAviso& aviso, TFecha hoy) {
  DiaDeFecha(aviso.Dia, aviso.Mes, aviso.Ano);  // an unreadable date stops here, untouched
  if (EsPasado(aviso, hoy) && !RepiteDeVerdad(aviso)) return TEstadoFila::Caducado;
  // Works on a copy because a step may carry the year beyond 9999, where DiaDeFecha throws; the
  // caller's record must still hold its old date then.
  TAviso movido = aviso;
  if (EsPasado(movido, hoy)) Avanza(movido, hoy);
  const auto distancia = DiaDeFecha(movido.Dia, movido.Mes, movido.Ano) - sys_days{hoy};
  aviso.Dia = movido.Dia;
  aviso.Mes = movido.Mes;
  aviso.Ano = movido.Ano;
  const long long dias = distancia.count() < 0 ? -distancia.count() : distancia.count();
  // Strictly less: with Antelacion 3, distances 0 to 2 give EnLimite and 3 gives Normal.
  return dias < aviso.Antelacion ? TEstadoFila::EnLimite : TEstadoFila::Normal;
}

}  // namespace ostrel
