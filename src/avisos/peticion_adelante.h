#pragma once
// What a later launch says to the copy already open (one window per user and data file):
// "adelante", a space and its launch's activation token when it has one, a newline. The
// bytes come from any process of the user that reaches the socket, so they are read here
// whole or not at all.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// A token is passed on only as the desktop gives one: printable ASCII without spaces, quotes
// or backslashes (an X11 startup message would need them quoted), of a sane length.
inline constexpr std::size_t LargoMaximoTestigo = 255;
bool TestigoValido(std::string_view testigo);

// The request with `testigo`; an invalid token is left out (the window still comes forward).
std::string PeticionAdelante(std::string_view testigo);
// The longest request, newline included.
inline constexpr std::size_t LargoMaximoPeticion = 8 + 1 + LargoMaximoTestigo + 1;

// A request read from the socket, up to and including its newline: the token it brings ("" for
// none, or for one that is not a token), or nothing when these bytes are no request.
std::optional<std::string> LeePeticionAdelante(std::string_view linea);

}  // namespace ostrel
