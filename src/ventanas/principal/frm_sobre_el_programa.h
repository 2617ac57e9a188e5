#pragma once
// The about box: a caption and an "OK" button that closes it.

#include <QDialog>

class QPushButton;

namespace ostrel {

class TfrmSobreElPrograma : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSobreElPrograma(QWidget* parent = nullptr);

 public slots:
  void btnOKClick();

 private:
  QPushButton* btnOK;
};

}  // namespace ostrel
