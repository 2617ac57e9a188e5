#pragma once
// What a grid row says about its notice: one state, set when the row is judged and read by
// everyone who shows it (the count, the listing, the notification, the window's looks).
// A state is one line of EstadosFila; nobody decodes a colour or a row's text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ostrel {

using TColor = std::uint32_t;  // $00BBGGRR: $0000FF red, $FFFFFF white
using TMarca = TColor;         // the cells' stored mark, a colour
inline constexpr TMarca MarcaNinguna = 0;
inline constexpr TMarca MarcaCaducado = 0xFFFFFF;  // past notice that does not repeat
inline constexpr TMarca MarcaEnLimite = 0x0000FF;  // inside its advance-warning window

// Each state has its line in EstadosFila, in this order.
enum class TEstadoFila : std::uint8_t {
  Normal,
  Caducado,       // past and not repeating
  EnLimite,       // inside its advance-warning window
  FechaIlegible,  // the stored date cannot be read: the row shows the notice as stored
  Hecho,          // due, and the user marked this occurrence done
  Pospuesto       // due, and the user asked not to be told again until tomorrow
};

// How a row is drawn: its text colour, its background (or the view's own), bold or not,
// italic or not.
struct TAspectoFila {
  TColor Texto = 0;
  bool ConFondo = false;
  TColor Fondo = 0;
  bool Negrita = false;
  bool Cursiva = false;
};

struct TRasgosEstado {
  TEstadoFila Estado;
  TMarca Marca;                // set on the row's four cells
  bool EnLimite;               // counted by the due alert, told by its notification
  std::string_view Palabra;    // ostrel-lista's last column
  std::string_view Accesible;  // for assistive technology, so colour is not the only sign
  TAspectoFila Aspecto;
};

// clang-format off
inline constexpr auto EstadosFila = std::to_array<TRasgosEstado>({
  // state                     mark           due    word              accessible      look: text, own background, bold, italic
  {TEstadoFila::Normal,        MarcaNinguna,  false, "normal",         "",             {0x000000, false, 0,        false, false}},
  {TEstadoFila::Caducado,      MarcaCaducado, false, "caducado",       "caducado",     {0xFFFFFF, true,  0x808080, false, false}},
  {TEstadoFila::EnLimite,      MarcaEnLimite, true,  "en-limite",      "en el límite", {0x0000FF, true,  0xFFFFFF, true,  false}},
  {TEstadoFila::FechaIlegible, MarcaNinguna,  false, "fecha-invalida", "",             {0x000000, false, 0,        false, false}},
  // Marked by the user: quiet, neither bold red nor plain; grey for done, dark red for later.
  {TEstadoFila::Hecho,         MarcaNinguna,  false, "hecho",          "hecho",        {0x707070, false, 0,        false, true}},
  {TEstadoFila::Pospuesto,     MarcaNinguna,  false, "manana",         "para mañana",  {0x000090, false, 0,        false, true}},
});
// clang-format on

constexpr const TRasgosEstado& Rasgos(TEstadoFila estado) {
  return EstadosFila[static_cast<std::size_t>(estado)];
}

static_assert(
    [] {
      for (std::size_t i = 0; i < EstadosFila.size(); ++i)
        if (static_cast<std::size_t>(EstadosFila[i].Estado) != i) return false;
      return true;
    }(),
    "EstadosFila lists the states in their order");

}  // namespace ostrel
