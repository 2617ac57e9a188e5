// Draws the program's icon, a calendar page with one due day (red) and one past day (grey),
// from one list of rectangles on a 32 x 32 grid, and writes it every way it is needed: a
// 32 x 32, 16-colour Windows icon and an XPM (both committed, for builds without Qt), a
// scalable SVG and PNGs from 16 to 256 pixels for the desktop's icon theme.
// Usage: genera_icono <folder> <name>   (writes ostrel.ico, ostrel.xpm, <name>.svg and
// NxN/<name>.png, named as the desktop's icon theme finds them)

#include <QColor>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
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

// Whole grid cells x0..x1, y0..y1, inclusive; later rectangles cover earlier ones.
struct TRectangulo {
  int x0, y0, x1, y1, color;
};

std::vector<TRectangulo> Figura() {
  std::vector<TRectangulo> f = {
      {3, 4, 28, 29, Negro},   // page outline
      {4, 5, 27, 28, Blanco},  // page
      {4, 5, 27, 10, Azul},    // header band
  };
  for (int x : {9, 22}) {  // binder rings
    f.push_back({x, 2, x + 1, 7, Gris});
    f.push_back({x, 2, x, 6, Plata});
  }
  for (int y = 12; y <= 27; y += 5) f.push_back({5, y, 26, y, Plata});  // day lines
  for (int x = 5; x <= 26; x += 7) f.push_back({x, 12, x, 27, Plata});
  f.push_back({6, 13, 11, 16, Gris});   // a past day
  f.push_back({20, 18, 25, 21, Rojo});  // a due day
  return f;
}

TDibujo Dibuja() {
  TDibujo d;
  for (const auto& r : Figura())
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) d(x, y) = r.color;
  return d;
}

QColor Color(int indice) {
  const auto& c = Paleta.at(static_cast<std::size_t>(indice));
  return QColor(c[0], c[1], c[2]);
}

void EscribeSvg(const std::string& ruta) {
  std::ofstream f(ruta);
  f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
       "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n"
       "  <title>Ostrel</title>\n";
  for (const auto& r : Figura())
    f << "  <rect x=\"" << r.x0 << "\" y=\"" << r.y0 << "\" width=\"" << r.x1 - r.x0 + 1
      << "\" height=\"" << r.y1 - r.y0 + 1 << "\" fill=\"" << Color(r.color).name().toStdString()
      << "\"/>\n";
  f << "</svg>\n";
}

bool EscribePng(int lado, const std::string& ruta) {
  QImage imagen(lado, lado, QImage::Format_ARGB32);
  imagen.fill(Qt::transparent);
  QPainter pintor(&imagen);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setPen(Qt::NoPen);
  pintor.scale(static_cast<double>(lado) / Lado, static_cast<double>(lado) / Lado);
  for (const auto& r : Figura())
    pintor.fillRect(QRectF(r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1), Color(r.color));
  pintor.end();
  return imagen.save(QString::fromStdString(ruta), "PNG");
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: genera_icono <folder> <name>\n");
    return 2;
  }
  const TDibujo dibujo = Dibuja();
  const std::string carpeta = argv[1];
  const std::string nombre = argv[2];
  EscribeIco(dibujo, carpeta + "/ostrel.ico");
  EscribeXpm(dibujo, carpeta + "/ostrel.xpm");
  EscribeSvg(carpeta + "/" + nombre + ".svg");
  for (const int lado : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string tamano = std::to_string(lado) + "x" + std::to_string(lado);
    std::filesystem::create_directories(carpeta + "/" + tamano);
    if (!EscribePng(lado, carpeta + "/" + tamano + "/" + nombre + ".png")) {
      std::fprintf(stderr, "genera_icono: could not write the %s picture\n", tamano.c_str());
      return 1;
    }
  }
  return 0;
}
