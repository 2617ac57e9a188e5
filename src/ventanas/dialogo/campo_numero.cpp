/*
 * A line edit for whole numbers with two arrow buttons laid over its right end. Keys are filtered
 * before the line edit sees them, and arrows, Up and Down all go through Paso, which reads Value()
 * and writes back through SetValue. The text is the only store of the number, so it may be out of
 * range or no number at all while the user types.
 */
#include "campo_numero.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>
#include <algorithm>

#include "ventanas/comun/pitido.h"
#include "ventanas/comun/protege.h"

namespace ostrel {

namespace {

QToolButton* CreaFlecha(Qt::ArrowType flecha, QWidget* padre) {
  auto* boton = new QToolButton(padre);
  boton->setArrowType(flecha);
  // Clicking an arrow must not take the focus from the field, or focusOutEvent would run in the
  // middle of editing.
  boton->setFocusPolicy(Qt::NoFocus);
  boton->setAutoRepeat(true);
  boton->setCursor(Qt::ArrowCursor);
  return boton;
}

constexpr int AnchoFlechas = 13;

}  // namespace

TCampoNumero::TCampoNumero(int minimo, int maximo, QWidget* padre)
    : QLineEdit(padre),
      FMinimo(minimo),
      FMaximo(maximo),
      FArriba(CreaFlecha(Qt::UpArrow, this)),
      FAbajo(CreaFlecha(Qt::DownArrow, this)) {
  // Keeps the typed text from running under the arrows.
  setTextMargins(0, 0, AnchoFlechas, 0);
  FArriba->setAccessibleName(QStringLiteral("Aumentar"));
  FAbajo->setAccessibleName(QStringLiteral("Disminuir"));
  connect(FArriba, &QToolButton::clicked, this, [this] { Protege([this] { Paso(+1); }); });
  connect(FAbajo, &QToolButton::clicked, this, [this] { Protege([this] { Paso(-1); }); });
}

int TCampoNumero::Value() const {
  bool entero = false;
  // Fails on text beyond the range of int as well, which then also reads as FMinimo.
  const int valor = text().toInt(&entero);
  return entero ? valor : FMinimo;
}

void TCampoNumero::SetValue(int valor) {
  setText(QString::number(std::clamp(valor, FMinimo, FMaximo)));
}

void TCampoNumero::Paso(int incremento) {
  // In long long: a typed value may sit at the edge of int.
  const long long siguiente = static_cast<long long>(Value()) + incremento;
  // In a field of 2000 to 2050, a typed 5000 steps up to 5001 and is brought down to 2050; an
  // empty text counts as 2000 and steps to 2001.
  SetValue(static_cast<int>(std::clamp<long long>(siguiente, FMinimo, FMaximo)));
}

bool TCampoNumero::Admite(const QString& tecleado) const {
  if (tecleado == QLocale().decimalPoint()) return true;
  return std::all_of(tecleado.begin(), tecleado.end(), [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-');
  });
}

void TCampoNumero::keyPressEvent(QKeyEvent* evento) {
  Protege([&] {
    switch (evento->key()) {
      case Qt::Key_Up:
        Paso(+1);
        return;
      case Qt::Key_Down:
        Paso(-1);
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter is used up here with a beep, so it does not reach the dialog.
        Pitido();
        return;
      default:
        break;
    }
    const bool atajo =
        evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString tecleado = evento->text();
    // Keys without printable text, such as Backspace, and combinations with Ctrl, Alt or Meta skip
    // the filter, so editing and shortcuts keep working.
    if (!atajo && !tecleado.isEmpty() && tecleado.front().isPrint() && !Admite(tecleado)) {
      Pitido();
      return;
    }
    QLineEdit::keyPressEvent(evento);
  });
}

void TCampoNumero::focusOutEvent(QFocusEvent* evento) {
  Protege([&] {
    QLineEdit::focusOutEvent(evento);
    // Another window coming to the front (an error box) is not leaving the field.
    if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason)
      return;
    const int valor = Value();
    if (valor < FMinimo || valor > FMaximo) SetValue(valor);
  });
}

void TCampoNumero::resizeEvent(QResizeEvent* evento) {
  Protege([&] {
    QLineEdit::resizeEvent(evento);
    const int mitad = height() / 2;
    // At 50 by 22 pixels both arrows are 13 by 10 at x 36, one below the other, with one pixel
    // left free for the frame.
    FArriba->setGeometry(width() - AnchoFlechas - 1, 1, AnchoFlechas, mitad - 1);
    FAbajo->setGeometry(width() - AnchoFlechas - 1, mitad, AnchoFlechas, height() - mitad - 1);
  });
}

}  // namespace ostrel
