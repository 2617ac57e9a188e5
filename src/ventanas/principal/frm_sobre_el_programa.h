#pragma once
// The about box: a caption, the program's name and version, and an "OK" button that closes it.

#include <QDialog>

class QLabel;
class QPushButton;

namespace ostrel {

class TfrmSobreElPrograma : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSobreElPrograma(QWidget* parent = nullptr);

 public slots:
  void btnOKClick();

 private:
  QLabel* lblVersion;  // "Ostrel 1.0.0.0"
  QPushButton* btnOK;
};

}  // namespace ostrel
