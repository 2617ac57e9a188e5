#pragma once
// Lets into a line edit only text that Windows-1252 can hold (the data file stores one such
// byte per character). A refused keystroke or paste is refused whole, with a beep.

#include <QValidator>

namespace ostrel {

class TValidadorCp1252 : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;

  State validate(QString& texto, int& posicion) const override;
};

}  // namespace ostrel
