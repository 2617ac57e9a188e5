#pragma once
// The notice grid as data: rows of four texts, four marks and a state, a fixed header row, a
// current cell. The window paints exactly this, and is told of every change; nothing here
// knows about Qt.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "estado_fila.h"

namespace ostrel {

// Whoever shows a grid is told, after each change, what changed.
class TObservadorRejilla {
 public:
  virtual void FilasCambiadas() = 0;                  // RowCount or FixedRows
  virtual void CeldaCambiada(int col, int fila) = 0;  // a text, a mark or the row's state
  virtual void TodoCambiado() = 0;                    // after a TCambioEnBloque
  virtual void CeldaActualCambiada() = 0;

 protected:
  ~TObservadorRejilla() = default;
};

class TRejilla {
 public:
  static constexpr int ColCount = 4;

  TRejilla();
  TRejilla(const TRejilla&) = delete;
  TRejilla& operator=(const TRejilla&) = delete;

  // One observer at most; nullptr for none.
  void SetObservador(TObservadorRejilla* observador) { FObservador = observador; }

  // While one lives, the observer is told nothing; at its end, once, that everything changed.
  // For rebuilding every row.
  class TCambioEnBloque {
   public:
    explicit TCambioEnBloque(TRejilla& rejilla) : FRejilla(rejilla) { ++FRejilla.FEnBloque; }
    ~TCambioEnBloque();
    TCambioEnBloque(const TCambioEnBloque&) = delete;
    TCambioEnBloque& operator=(const TCambioEnBloque&) = delete;

   private:
    TRejilla& FRejilla;
  };

  int RowCount() const { return static_cast<int>(FFilas.size()); }
  // Rows added start empty; rows cut off leave nothing behind. Fewer rows than fixed
  // rows lowers the fixed rows too, and the current cell stays inside the grid.
  void SetRowCount(int filas);

  int FixedRows() const { return FFixedRows; }
  // Throws TError unless 0 <= n < RowCount. Fixing the current row moves it below the fixed rows.
  void SetFixedRows(int n);

  const std::string& Texto(int col, int fila) const { return Celda(col, fila).Texto; }
  void SetTexto(int col, int fila, std::string texto);
  TMarca Marca(int col, int fila) const { return Celda(col, fila).Marca; }
  // The stored form of the row's state, as the data file's program always kept it.
  void SetMarca(int col, int fila, TMarca marca);
  // What the row says about its notice: what every reader reads. Rows start Normal.
  TEstadoFila Estado(int fila) const { return FFilas.at(Indice(fila)).Estado; }
  void SetEstado(int fila, TEstadoFila estado);

  // The current cell has this one owner: the view shows it and asks here to move it.
  int Col() const { return FCol; }
  int Row() const { return FRow; }
  // Moves the current cell; a cell outside the grid or in a fixed row is refused (false).
  bool SetCeldaActual(int col, int fila);

 private:
  struct TCelda {
    std::string Texto;
    TMarca Marca = MarcaNinguna;
  };
  struct TFila {
    std::array<TCelda, ColCount> Celdas;
    TEstadoFila Estado = TEstadoFila::Normal;
  };

  // A negative index turns into a huge one, which at() refuses like any other outside the grid.
  TCelda& Celda(int col, int fila) { return FFilas.at(Indice(fila)).Celdas.at(Indice(col)); }
  const TCelda& Celda(int col, int fila) const {
    return FFilas.at(Indice(fila)).Celdas.at(Indice(col));
  }
  static std::size_t Indice(int i) { return static_cast<std::size_t>(i); }

  // Told after the change: rows first, then the current cell if it moved.
  void AvisaFilas(int colAntes, int rowAntes);
  void AvisaCeldaActual(int colAntes, int rowAntes);

  std::vector<TFila> FFilas;
  int FFixedRows = 0;
  int FCol = 0;
  int FRow = 0;
  TObservadorRejilla* FObservador = nullptr;
  int FEnBloque = 0;
};

inline constexpr const char* TextoFilasFijas = "Fixed row count must be less than row count";

}  // namespace ostrel

namespace ostrel {

// Rows whose state counts as due; the header row never counts.
std::uint16_t CuentaEnLimite(const TRejilla& rejilla);

// Removes row r (1..RowCount-1), moving the rows below up with their texts, marks and states.
void BorraFila(TRejilla& rejilla, int r);

}  // namespace ostrel
