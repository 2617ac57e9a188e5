#pragma once
// The small files the program keeps about a list for its user (the last judged day, and those
// that follow it): never waited on, never followed through a link, read only when they can be
// this user's own, and written whole. One implementation per platform (fichero_estado_posix.cpp,
// fichero_estado_win32.cpp).

#include <cstddef>
#include <filesystem>
#include <string>

namespace ostrel {

struct TLecturaEstado {
  enum TClase {
    Ninguno,   // nothing at the name
    Leido,     // a regular file of this user: Bytes holds it (at most maximo + 1 bytes)
    NoNormal,  // a link, a folder, a FIFO, a device: not opened so that it could block
    Ajeno,     // a regular file of another user: not ours to trust
    Fallo      // the system refused to read it
  } Clase = Ninguno;
  std::string Bytes;
};

TLecturaEstado LeeEstado(const std::filesystem::path& ruta, std::size_t maximo);

struct TEscrituraEstado {
  enum TClase {
    Hecho,
    SinPermiso,   // the folder may not be written
    SoloLectura,  // a read-only disk
    Lleno,        // no room left
    Carpeta,      // a folder with something in it stands at the name
    Otro          // anything else: Codigo says it
  } Clase = Hecho;
  int Codigo = 0;  // the system's own number
};

// The bytes as the whole file at ruta: a new file in the same folder, flushed, renamed over
// whatever has the name (a link itself, never its target; an empty folder is taken away
// first), then the folder flushed.
TEscrituraEstado EscribeEstado(const std::filesystem::path& ruta, const std::string& bytes);

// Why a write failed, for the user: "el disco está lleno".
std::string PorQueNoSeEscribe(const TEscrituraEstado& escritura);

}  // namespace ostrel
