#include "perdidos.h"

#include <algorithm>
#include <functional>

#include "errores.h"
#include "evaluacion.h"
#include "obj_avisos.h"
#include "textos.h"

namespace ostrel {

using namespace std::chrono;

namespace {

// A notice's dates: occurrence k for k = 0..Ultima, each later than the one before, as the
// roll-forward of the rows moves the notice (the day of a month or year kept even where that
// month is shorter, and shown as its last day).
struct TSerie {
  // Valid for k from 0 to Ultima. The functions stored here capture copies, so they do not depend
  // on the notice staying alive.
  std::function<sys_days(long long)> Fecha;
  long long Ultima = 0;
};

// December 9999 as a count of months, year * 12 + (month - 1): the last month a series may reach.
constexpr long long UltimoMes = 9999LL * 12 + 11;

TSerie SerieDe(const TAviso& aviso) {
  const sys_days inicio = DiaDeFecha(aviso.Dia, aviso.Mes, aviso.Ano);
  // A notice that does not repeat is a series of one date, and it leaves before the divisions by r
  // below.
  if (!RepiteDeVerdad(aviso)) return {[inicio](long long) { return inicio; }, 0};
  const long long r = aviso.Repeticion;
  const std::uint16_t dia = aviso.Dia;
  switch (aviso.Unidad) {
    case 3: {
      const std::uint16_t mes = aviso.Mes;
      const long long ano = aviso.Ano;
      return {[=](long long k) {
                return DiaDeFecha(dia, mes, static_cast<std::uint16_t>(ano + k * r));
              },
              (9999 - ano) / r};
    }
    case 2: {
      // Months are counted from year 0 so that a step carries into the year by itself. From
      // 31/01/2004 with r = 1, m0 is 24048; k = 1 gives 24049, which is month 2 of 2004. Each date
      // is worked out from the start and not from the one before, so a short February does not
      // lose the 31 for March.
      const long long m0 = aviso.Ano * 12LL + (aviso.Mes - 1);
      return {[=](long long k) {
                const long long m = m0 + k * r;
                return DiaDeFecha(dia, static_cast<std::uint16_t>(m % 12 + 1),
                                  static_cast<std::uint16_t>(m / 12));
              },
              (UltimoMes - m0) / r};
    }
    default: {
      const long long paso = aviso.Unidad == 1 ? 7 * r : r;
      const long long ultimo = sys_days{year{9999} / 12 / 31}.time_since_epoch().count();
      const long long d0 = inicio.time_since_epoch().count();
      return {[=](long long k) { return sys_days{days{d0 + k * paso}}; }, (ultimo - d0) / paso};
    }
  }
}

// The first k in [0, Ultima + 1] whose date is not before `dia` (Ultima + 1: none is).
long long PrimeraDesde(const TSerie& serie, sys_days dia) {
  long long bajo = 0;
  long long alto = serie.Ultima + 1;
  // Every index below bajo is dated before dia, and every one from alto on is not. medio stays
  // below alto, so Fecha is not asked for Ultima + 1.
  while (bajo < alto) {
    const long long medio = bajo + (alto - bajo) / 2;
    if (serie.Fecha(medio) < dia)
      bajo = medio + 1;
    else
      alto = medio;
  }
  return bajo;
}

}  // namespace

namespace {

// The occurrences of the notice missed between juzgado and hoy: [primera, tras) of its series.
struct TTramo {
  TSerie Serie;
  long long Primera = 0;
  long long Tras = 0;
};

TTramo TramoPerdido(const TAviso& aviso, TFecha juzgado, TFecha hoy) {
  TTramo tramo{SerieDe(aviso)};  // an unreadable date throws here
  // The whole window [fecha - (Antelacion - 1), fecha] inside [juzgado + 1, hoy - 1]: the
  // date itself between juzgado + Antelacion and yesterday.
  if (aviso.Antelacion == 0) return tramo;
  const sys_days desde = sys_days{juzgado} + days{aviso.Antelacion};
  const sys_days hasta = sys_days{hoy} - days{1};
  if (desde > hasta) return tramo;
  tramo.Primera = PrimeraDesde(tramo.Serie, desde);
  tramo.Tras = std::max(tramo.Primera, PrimeraDesde(tramo.Serie, hasta + days{1}));
  return tramo;
}

}  // namespace

std::vector<TFecha> FechasPerdidas(const TAviso& aviso, TFecha juzgado, TFecha hoy,
                                   std::size_t maximo, std::size_t& total) {
  total = 0;
  const TTramo tramo = TramoPerdido(aviso, juzgado, hoy);
  total = static_cast<std::size_t>(tramo.Tras - tramo.Primera);
  std::vector<TFecha> fechas;
  for (long long k = tramo.Primera; k < tramo.Tras && fechas.size() < maximo; ++k)
    fechas.emplace_back(tramo.Serie.Fecha(k));
  return fechas;
}

TPerdidos AvisosPerdidos(const TObjAvisos& avisos, TFecha juzgado, TFecha hoy,
                         const std::vector<TMarcaAviso>& marcas) {
  TPerdidos perdidos;
  for (std::uint16_t i = 1; i <= avisos.NumAvisos(); ++i) {
    const TAviso& aviso = avisos.Aviso(i);
    TAvisoPerdido perdido;
    try {
      const TTramo tramo = TramoPerdido(aviso, juzgado, hoy);
      if (tramo.Tras <= tramo.Primera) continue;
      perdido.Veces = static_cast<std::size_t>(tramo.Tras - tramo.Primera);
      perdido.Fecha = TFecha{tramo.Serie.Fecha(tramo.Tras - 1)};
    } catch (const TErrorFecha&) {
      continue;
    }
    perdido.Slot = i;
    perdido.Texto = TextoDelAviso(aviso);
    perdido.Huella = HuellaOcurrencia(aviso, perdido.Fecha);
    // Marked done from the alert that told them: told no more.
    if (std::any_of(marcas.begin(), marcas.end(), [&](const TMarcaAviso& marca) {
          return MarcaVigente(marca, perdido.Huella, perdido.Fecha, hoy);
        }))
      continue;
    perdidos.Primeros.push_back(std::move(perdido));
  }
  perdidos.Total = perdidos.Primeros.size();
  std::stable_sort(
      perdidos.Primeros.begin(), perdidos.Primeros.end(),
      [](const TAvisoPerdido& a, const TAvisoPerdido& b) { return a.Fecha < b.Fecha; });
  return perdidos;
}

std::string TextoAvisosPerdidos(const TPerdidos& perdidos, std::size_t lineas) {
  std::string texto =
      perdidos.Total == 1
          ? std::string("Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:")
          : "Mientras Ostrel no estaba abierto pasó el plazo de " + std::to_string(perdidos.Total) +
                " avisos:";
  const std::size_t listados = std::min({lineas, perdidos.Primeros.size(), perdidos.Total});
  for (std::size_t i = 0; i < listados; ++i) {
    const TAvisoPerdido& perdido = perdidos.Primeros[i];
    texto += SaltoMensaje;
    texto += TextoFecha(perdido.Fecha);
    texto += "  ";
    texto += perdido.Texto;
    // The notice's line says how often it came: its date is the last time.
    if (perdido.Veces > 1)
      texto += "  (" + std::to_string(perdido.Veces) + " veces, hasta esta fecha)";
  }
  if (perdidos.Total > listados) {
    texto += SaltoMensaje;
    texto += "y " + std::to_string(perdidos.Total - listados) + " más.";
  }
  return texto;
}

}  // namespace ostrel
