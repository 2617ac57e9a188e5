/*
 * Adds open popup menus to the children Qt reports for the application, and gives the main window
 * the window role. Qt's own children come first and the menus follow, an order that child and
 * indexOfChild must share. The menu list is rebuilt on each call, so an index holds only while the
 * same menus stay open.
 */
#include "ventana_accesible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>

#include "frm_prg_ostrel.h"

namespace ostrel {
namespace {

// The open popup menus: Qt leaves popups out of the application's windows.
QList<QMenu*> MenusAbiertos() {
  QList<QMenu*> menus;
  for (QWidget* ventana : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(ventana); menu && menu->isVisible()) menus << menu;
  return menus;
}

class TAplicacionAccesible : public QAccessibleApplication {
 public:
  int childCount() const override {
    return QAccessibleApplication::childCount() + static_cast<int>(MenusAbiertos().size());
  }
  QAccessibleInterface* child(int indice) const override {
    // With 2 windows and 1 open menu, index 2 gives menus[0] and index 3 gives null.
    const int ventanas = QAccessibleApplication::childCount();
    if (indice < ventanas) return QAccessibleApplication::child(indice);
    const QList<QMenu*> menus = MenusAbiertos();
    return indice - ventanas < menus.size()
               ? QAccessible::queryAccessibleInterface(menus[indice - ventanas])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* hijo) const override {
    if (const int indice = QAccessibleApplication::indexOfChild(hijo); indice >= 0) return indice;
    // A null child or one that is not a menu leaves `menu` null, which the list never contains, so
    // the answer is -1.
    const auto* menu = hijo ? qobject_cast<const QMenu*>(hijo->object()) : nullptr;
    const int enMenus = static_cast<int>(MenusAbiertos().indexOf(menu));
    return enMenus < 0 ? -1 : QAccessibleApplication::childCount() + enMenus;
  }
};

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto) {
  if (objeto && objeto == qApp &&
      clase == QLatin1String(QApplication::staticMetaObject.className()))
    return new TAplicacionAccesible;
  if (objeto && clase == QLatin1String(TfrmPrgOstrel::staticMetaObject.className()) &&
      objeto->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(objeto), QAccessible::Window);
  // Null leaves the object to Qt's other factories.
  return nullptr;
}

}  // namespace

void InstalaVentanaAccesible() {
  // The static's initialiser runs only on the first call, so repeated calls install one factory.
  static const bool instalada = [] {
    QAccessible::installFactory(Fabrica);
    return true;
  }();
  static_cast<void>(instalada);
}

}  // namespace ostrel
