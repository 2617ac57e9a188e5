// Draws the program's icon, a calendar page with one due day (red) and one past day (grey),
// and writes it as a 32 x 32, 16-colour Windows icon and as an XPM for Linux desktops.
// Usage: genera_icono <folder>   (writes ostrel.ico and ostrel.xpm there)

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Lado = 32;
constexpr int Transparente = -1;

// The 16 standard colours, as R, G, B.
constexpr std::array<std::array<std::uint8_t, 3>, 16> Paleta = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};
enum : int { Negro = 0, Azul = 4, Plata = 7, Gris = 8, Rojo = 9, Blanco = 15 };

// Colour indices, top row first; a point outside the page throws.
class TDibujo {
 public:
  TDibujo() {
    for (auto& fila : FPuntos) fila.fill(Transparente);
  }
  int& operator()(int x, int y) { return FPuntos.at(Indice(y)).at(Indice(x)); }
  int operator()(int x, int y) const { return FPuntos.at(Indice(y)).at(Indice(x)); }

 private:
  static std::size_t Indice(int i) { return static_cast<std::size_t>(i); }
  std::array<std::array<int, Lado>, Lado> FPuntos;
};

void Rectangulo(TDibujo& d, int x0, int y0, int x1, int y1, int color) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) d(x, y) = color;
}

TDibujo Dibuja() {
  TDibujo d;
  Rectangulo(d, 3, 4, 28, 29, Negro);   // page outline
  Rectangulo(d, 4, 5, 27, 28, Blanco);  // page
  Rectangulo(d, 4, 5, 27, 10, Azul);    // header band
  for (int x : {9, 22}) {               // binder rings
    Rectangulo(d, x, 2, x + 1, 7, Gris);
    Rectangulo(d, x, 2, x, 6, Plata);
  }
  for (int y = 12; y <= 27; y += 5) Rectangulo(d, 5, y, 26, y, Plata);  // day lines
  for (int x = 5; x <= 26; x += 7) Rectangulo(d, x, 12, x, 27, Plata);
  Rectangulo(d, 6, 13, 11, 16, Gris);   // a past day
  Rectangulo(d, 20, 18, 25, 21, Rojo);  // a due day
  return d;
}

void EscribeIco(const TDibujo& d, const std::string& ruta) {
  std::vector<std::uint8_t> b;
  auto u16 = [&](unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
  };
  auto u32 = [&](unsigned v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  constexpr unsigned BytesColor = Lado * Lado / 2;      // 4 bits a pixel, rows of 16 bytes
  constexpr unsigned BytesMascara = Lado * (Lado / 8);  // 1 bit a pixel, rows of 4 bytes
  constexpr unsigned BytesImagen = 40 + 16 * 4 + BytesColor + BytesMascara;
  u16(0), u16(1), u16(1);  // icon directory: one image
  b.push_back(Lado), b.push_back(Lado), b.push_back(16), b.push_back(0);
  u16(1), u16(4), u32(BytesImagen), u32(6 + 16);
  u32(40), u32(Lado), u32(2 * Lado), u16(1), u16(4), u32(0), u32(BytesColor + BytesMascara);
  u32(0), u32(0), u32(0), u32(0);
  for (const auto& c : Paleta)
    b.push_back(c[2]), b.push_back(c[1]), b.push_back(c[0]), b.push_back(0);
  for (int y = Lado - 1; y >= 0; --y)  // bottom-up
    for (int x = 0; x < Lado; x += 2) {
      auto indice = [&](int col) { return d(col, y) == Transparente ? 0 : d(col, y); };
      b.push_back(static_cast<std::uint8_t>(indice(x) << 4 | indice(x + 1)));
    }
  for (int y = Lado - 1; y >= 0; --y)
    for (int x = 0; x < Lado; x += 8) {
      std::uint8_t bits = 0;
      for (int k = 0; k < 8; ++k)
        if (d(x + k, y) == Transparente) bits |= static_cast<std::uint8_t>(0x80 >> k);
      b.push_back(bits);
    }
  std::ofstream(ruta, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void EscribeXpm(const TDibujo& d, const std::string& ruta) {
  const std::string letras = "0123456789abcdef";
  std::ofstream f(ruta);
  f << "/* XPM */\nstatic const char* ostrel_xpm[] = {\n\"32 32 17 1\",\n\". c None\",\n";
  for (std::size_t i = 0; i < Paleta.size(); ++i) {
    char color[8];
    std::snprintf(color, sizeof color, "#%02X%02X%02X", Paleta[i][0], Paleta[i][1], Paleta[i][2]);
    f << '"' << letras[i] << " c " << color << "\",\n";
  }
  for (int y = 0; y < Lado; ++y) {
    f << '"';
    for (int x = 0; x < Lado; ++x)
      f << (d(x, y) == Transparente ? '.' : letras.at(static_cast<std::size_t>(d(x, y))));
    f << '"' << (y + 1 < Lado ? ",\n" : "\n};\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: genera_icono <folder>\n");
    return 2;
  }
  const TDibujo dibujo = Dibuja();
  const std::string carpeta = argv[1];
  EscribeIco(dibujo, carpeta + "/ostrel.ico");
  EscribeXpm(dibujo, carpeta + "/ostrel.xpm");
  return 0;
}
