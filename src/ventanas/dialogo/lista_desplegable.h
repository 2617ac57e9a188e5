#pragma once
// A drop-down list whose entry can also be typed. ItemIndex is the entry the text names
// (-1 when it names none); Cambio fires when the user changes the text, by choosing an entry
// or by typing, never when the program sets ItemIndex.

#include <QComboBox>
#include <QStringList>

namespace ostrel {

class TListaDesplegable : public QComboBox {
  Q_OBJECT

 public:
  TListaDesplegable(const QStringList& entradas, QWidget* padre);

  int ItemIndex() const;
  void SetItemIndex(int indice);

 signals:
  void Cambio();

 private:
  bool FDesdePrograma = false;
};

}  // namespace ostrel
