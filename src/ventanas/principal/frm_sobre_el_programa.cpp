/*
 * Shows the program's version in a small modal box with one OK button. The constructor builds and
 * places everything, and the button's click ends the caller's exec().
 */
#include "frm_sobre_el_programa.h"

#include <QLabel>
#include <QPushButton>

#include "avisos/version.h"
#include "ventanas/colocacion/colocacion.h"
#include "ventanas/comun/protege.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/fuentes/fuente_ventanas.h"

namespace ostrel {
namespace {
// 361 x 155 outside; a sizeable frame takes 4 px a side and the caption 19 px more.
constexpr int AnchoCliente = 361 - 2 * 4;
// 155 - 8 - 19 leaves 128 px; the button ends at 80 + 33 = 113, which keeps 15 px free below it.
constexpr int AltoCliente = 155 - 2 * 4 - 19;
}  // namespace

TfrmSobreElPrograma::TfrmSobreElPrograma(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSobreElPrograma"));
  setWindowTitle(QStringLiteral("Sobre el programa ..."));
  setFont(FuenteVentanas());
  setSizeGripEnabled(false);
  resize(AnchoCliente, AltoCliente);
  // Label and button are children of the dialog, which deletes them with itself.
  lblVersion = new QLabel(QStringLiteral("Ostrel ") + QTexto(VersionOstrel), this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  // 8 px are left free on each side: 353 - 16 = 337 wide.
  lblVersion->setGeometry(8, 24, AnchoCliente - 16, 33);
  lblVersion->setAlignment(Qt::AlignCenter);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(88, 80, 113, 33);
  btnOK->setDefault(true);
  btnOK->setFocus();
  connect(btnOK, &QPushButton::clicked, this, &TfrmSobreElPrograma::btnOKClick);
  // Centred on the desktop, not over its owner.
  ColocaAlMostrar(*this, CentradoEnPantalla());
}

void TfrmSobreElPrograma::btnOKClick() {
  Protege([&] { accept(); });
}

}  // namespace ostrel
