/*
 * Keeps the grid's rows, marks, states and current cell consistent, and tells the observer after a
 * change has been made. Each setter first changes the data, then reports it unless a
 * TCambioEnBloque is alive; the end of the block reports everything at once. The two functions at
 * the end work only through the public setters, so the observer follows them too.
 */
#include "rejilla.h"

#include "errores.h"

namespace ostrel {

TRejilla::TRejilla() : FFilas(1) {}

// Blocks can nest: the counter makes only the outermost one report, so an inner rebuild does not
// show a half-built grid.
TRejilla::TCambioEnBloque::~TCambioEnBloque() {
  if (--FRejilla.FEnBloque == 0 && FRejilla.FObservador) FRejilla.FObservador->TodoCambiado();
}

void TRejilla::SetRowCount(int filas) {
  // The header row always stays, so FFilas is never empty and filas - 1 below is never negative.
  if (filas < 1) filas = 1;
  const int colAntes = FCol;
  const int rowAntes = FRow;
  FFilas.resize(static_cast<std::size_t>(filas));
  // Lowered before the current row is checked: with 5 rows, 2 fixed, cut to 2, one row stays fixed
  // and row 1 can be current.
  if (FFixedRows >= filas) FFixedRows = filas - 1;
  if (FRow >= filas) FRow = filas - 1;
  // An empty grid leaves its header cell current.
  if (filas == 1) FCol = 0;
  AvisaFilas(colAntes, rowAntes);
}

void TRejilla::SetFixedRows(int n) {
  if (n < 0 || n >= RowCount()) throw TError(TextoFilasFijas);
  const int colAntes = FCol;
  const int rowAntes = FRow;
  FFixedRows = n;
  if (FRow < n) {
    FRow = n;
    FCol = 0;
  }
  AvisaFilas(colAntes, rowAntes);
}

void TRejilla::SetTexto(int col, int fila, std::string texto) {
  Celda(col, fila).Texto = std::move(texto);
  if (FObservador && FEnBloque == 0) FObservador->CeldaCambiada(col, fila);
}

void TRejilla::SetMarca(int col, int fila, TMarca marca) {
  Celda(col, fila).Marca = marca;
  if (FObservador && FEnBloque == 0) FObservador->CeldaCambiada(col, fila);
}

void TRejilla::SetEstado(int fila, TEstadoFila estado) {
  FFilas.at(Indice(fila)).Estado = estado;
  if (!FObservador || FEnBloque > 0) return;
  // The state belongs to the whole row, so its four cells are reported.
  for (int col = 0; col < ColCount; ++col) FObservador->CeldaCambiada(col, fila);
}

bool TRejilla::SetCeldaActual(int col, int fila) {
  if (col < 0 || col >= ColCount || fila < FFixedRows || fila >= RowCount()) return false;
  const int colAntes = FCol;
  const int rowAntes = FRow;
  FCol = col;
  FRow = fila;
  AvisaCeldaActual(colAntes, rowAntes);
  return true;
}

void TRejilla::AvisaFilas(int colAntes, int rowAntes) {
  if (!FObservador || FEnBloque > 0) return;
  FObservador->FilasCambiadas();
  AvisaCeldaActual(colAntes, rowAntes);
}

void TRejilla::AvisaCeldaActual(int colAntes, int rowAntes) {
  if (!FObservador || FEnBloque > 0) return;
  if (colAntes != FCol || rowAntes != FRow) FObservador->CeldaActualCambiada();
}

}  // namespace ostrel

namespace ostrel {

std::uint16_t CuentaEnLimite(const TRejilla& rejilla) {
  std::uint16_t cuenta = 0;
  for (int fila = 1; fila < rejilla.RowCount(); ++fila)
    if (Rasgos(rejilla.Estado(fila)).EnLimite) ++cuenta;
  return cuenta;
}

void BorraFila(TRejilla& rejilla, int r) {
  if (r <= 0 || r >= rejilla.RowCount()) return;
  // Goes upwards so that each row is read before it is overwritten: with 5 rows and r = 2, row 3
  // goes to 2, row 4 to 3, and the last is cut.
  for (int k = r; k < rejilla.RowCount() - 1; ++k) {
    for (int col = 0; col < TRejilla::ColCount; ++col) {
      rejilla.SetTexto(col, k, rejilla.Texto(col, k + 1));
      rejilla.SetMarca(col, k, rejilla.Marca(col, k + 1));
    }
    rejilla.SetEstado(k, rejilla.Estado(k + 1));
  }
  rejilla.SetRowCount(rejilla.RowCount() - 1);
}

}  // namespace ostrel
