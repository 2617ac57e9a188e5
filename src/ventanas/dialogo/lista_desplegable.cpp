#include "lista_desplegable.h"

namespace ostrel {

TListaDesplegable::TListaDesplegable(const QStringList& entradas, QWidget* padre)
    : QComboBox(padre) {
  setEditable(true);
  // Typed text never becomes a new entry, and is not completed behind the user's back.
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  addItems(entradas);
  setMaxVisibleItems(static_cast<int>(entradas.size()));
  connect(this, &QComboBox::editTextChanged, this, [this] {
    if (!FDesdePrograma) emit Cambio();
  });
}

int TListaDesplegable::ItemIndex() const {
  // Case-insensitive, as the list box of the platform finds an entry by its text.
  return findText(currentText(), Qt::MatchFixedString);
}

void TListaDesplegable::SetItemIndex(int indice) {
  FDesdePrograma = true;
  setCurrentIndex(indice);
  FDesdePrograma = false;
}

}  // namespace ostrel
