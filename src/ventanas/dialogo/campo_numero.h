#pragma once
// Our spin field: a line edit holding a whole number, with up and down arrows.
// Value() reads the text as typed; only stepping, SetValue and leaving the field bring it
// into MinValue..MaxValue. textChanged fires on every keystroke, step and rewrite.

#include <QLineEdit>

class QToolButton;

namespace ostrel {

class TCampoNumero : public QLineEdit {
  Q_OBJECT

 public:
  TCampoNumero(int minimo, int maximo, QWidget* padre);

  int MinValue() const { return FMinimo; }
  int MaxValue() const { return FMaximo; }

  // The text as a whole number; MinValue when it is not one (the empty text included).
  int Value() const;
  // Puts the value into the range and rewrites the text.
  void SetValue(int valor);

  QToolButton* btnArriba() const { return FArriba; }
  QToolButton* btnAbajo() const { return FAbajo; }

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Paso(int incremento);
  bool Admite(const QString& tecleado) const;

  int FMinimo;
  int FMaximo;
  QToolButton* FArriba;
  QToolButton* FAbajo;
};

}  // namespace ostrel
