#include "rejilla.h"

#include "errores.h"

namespace ostrel {

TRejilla::TRejilla() : FFilas(1) {}

void TRejilla::SetRowCount(int filas) {
  if (filas < 1) filas = 1;
  FFilas.resize(static_cast<std::size_t>(filas));
  if (FFixedRows >= filas) FFixedRows = filas - 1;
  if (FRow >= filas) FRow = filas - 1;
  // An empty grid leaves its header cell current.
  if (filas == 1) FCol = 0;
}

void TRejilla::SetFixedRows(int n) {
  if (n < 0 || n >= RowCount()) throw TError(TextoFilasFijas);
  FFixedRows = n;
  if (FRow < n) {
    FRow = n;
    FCol = 0;
  }
}

bool TRejilla::SetCeldaActual(int col, int fila) {
  if (col < 0 || col >= ColCount || fila < FFixedRows || fila >= RowCount()) return false;
  FCol = col;
  FRow = fila;
  return true;
}

}  // namespace ostrel

namespace ostrel {

std::uint16_t CuentaEnLimite(const TRejilla& rejilla) {
  std::uint16_t cuenta = 0;
  for (int fila = 1; fila < rejilla.RowCount(); ++fila)
    if (rejilla.Marca(0, fila) == MarcaEnLimite) ++cuenta;
  return cuenta;
}

void BorraFila(TRejilla& rejilla, int r) {
  if (r <= 0 || r >= rejilla.RowCount()) return;
  for (int k = r; k < rejilla.RowCount() - 1; ++k)
    for (int col = 0; col < TRejilla::ColCount; ++col) {
      rejilla.SetTexto(col, k, rejilla.Texto(col, k + 1));
      rejilla.SetMarca(col, k, rejilla.Marca(col, k + 1));
    }
  rejilla.SetRowCount(rejilla.RowCount() - 1);
}

}  // namespace ostrel
