/*
 * Presents the painted calendar to assistive technology as a list whose children are days.
 * InstalaCalendarioAccesible registers Fabrica, through which Qt obtains a TCalendarioAccesible
 * for the widget; that object creates a TDiaAccesible per day on demand and keeps its id in FDias.
 * The interfaces store no date but ask the calendar at the time of the call, so they follow a
 * change of month. A child's index is its day minus one, both in the list and in the events
 * AvisaDiaElegido sends.
 */
#include "calendario_accesible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QWindow>
#include <map>

#include "calendario.h"

namespace ostrel {

namespace {

// A day is painted and is no widget, so object() is null and the calendar supplies window, place
// and state. An instance stands for its day number in whatever month is shown.
class TDiaAccesible : public QAccessibleInterface {
 public:
  TDiaAccesible(TCalendario* calendario, int dia) : FCalendario(calendario), FDia(dia) {}

  // The QPointer turns null when the calendar is destroyed. Day 31 is invalid while April is shown
  // and valid again in May.
  bool isValid() const override { return FCalendario && FDia <= FCalendario->DiasDelMes(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return FCalendario ? FCalendario->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(FCalendario.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text tipo) const override {
    if (tipo != QAccessible::Name || !isValid()) return {};
    const TFecha fecha = FCalendario->Fecha();
    return NombreAccesibleDia(fecha.year() / fecha.month() /
                              std::chrono::day{static_cast<unsigned>(FDia)});
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect dia = FCalendario->RectanguloDia(FDia);
    // Qt expects accessible rectangles in screen coordinates.
    return QRect(FCalendario->mapToGlobal(dia.topLeft()), dia.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State estado;
    if (!isValid()) {
      estado.invalid = true;
      return estado;
    }
    estado.selectable = true;
    estado.focusable = true;
    estado.selected = FDia == FCalendario->Day();
    estado.focused = estado.selected && FCalendario->hasFocus();
    estado.invisible = !FCalendario->isVisible();
    return estado;
  }

  int Dia() const { return FDia; }
  const TCalendario* Calendario() const { return FCalendario.data(); }

 private:
  QPointer<TCalendario> FCalendario;
  int FDia;
};

class TCalendarioAccesible : public QAccessibleWidget {
 public:
  explicit TCalendarioAccesible(TCalendario* calendario)
      : QAccessibleWidget(calendario, QAccessible::List) {}
  ~TCalendarioAccesible() override {
    // Qt's registry owns the registered interfaces, so they are released by id and not with
    // delete.
    for (const auto& [dia, id] : FDias) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return Calendario()->DiasDelMes(); }
  QAccessibleInterface* child(int indice) const override {
    if (indice < 0 || indice >= childCount()) return nullptr;
    const int dia = indice + 1;
    // An entry outlives a change to a shorter month and is reused later, so the map holds at most
    // 31.
    auto hallado = FDias.find(dia);
    if (hallado == FDias.end()) {
      auto* interfaz = new TDiaAccesible(Calendario(), dia);
      hallado = FDias.emplace(dia, QAccessible::registerAccessibleInterface(interfaz)).first;
    }
    return QAccessible::accessibleInterface(hallado->second);
  }
  int indexOfChild(const QAccessibleInterface* hijo) const override {
    const auto* dia = dynamic_cast<const TDiaAccesible*>(hijo);
    return dia && dia->Calendario() == Calendario() && dia->isValid() ? dia->Dia() - 1 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The point comes in screen coordinates; the weekday header and blank cells give 0 and so no
    // child.
    const int dia = Calendario()->DiaEn(Calendario()->mapFromGlobal(QPoint(x, y)));
    return dia > 0 ? child(dia - 1) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return Calendario()->hasFocus() ? child(Calendario()->Day() - 1) : nullptr;
  }

 private:
  // The cast relies on Fabrica, which checks the class name before it builds this interface.
  TCalendario* Calendario() const { return static_cast<TCalendario*>(widget()); }

  mutable std::map<int, QAccessible::Id> FDias;
};

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto) {
  // Qt asks with the object's class name and then with those of its base classes; a null answer
  // lets it go on looking.
  if (clase == QLatin1String(TCalendario::staticMetaObject.className()) && objeto &&
      objeto->isWidgetType())
    return new TCalendarioAccesible(static_cast<TCalendario*>(objeto));
  return nullptr;
}

}  // namespace

void InstalaCalendarioAccesible() {
  // The initialiser of a local static runs once, however many calendars are built.
  static const bool instalada = [] {
    QAccessible::installFactory(Fabrica);
    return true;
  }();
  static_cast<void>(instalada);
}

void AvisaDiaElegido(TCalendario& calendario) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent seleccion(&calendario, QAccessible::Selection);
  seleccion.setChild(calendario.Day() - 1);
  QAccessible::updateAccessibility(&seleccion);
  // Without keyboard focus a change of day is just a selection; a focus event would contradict the
  // state TDiaAccesible reports.
  if (!calendario.hasFocus()) return;
  QAccessibleEvent foco(&calendario, QAccessible::Focus);
  foco.setChild(calendario.Day() - 1);
  QAccessible::updateAccessibility(&foco);
}

QString NombreAccesibleDia(TFecha fecha) {
  const QDate dia(static_cast<int>(fecha.year()), static_cast<int>(unsigned{fecha.month()}),
                  static_cast<int>(unsigned{fecha.day()}));
  // The quotes keep "de" literal: an unquoted d would be replaced by the day number.
  return QLocale(QLocale::Spanish).toString(dia, QStringLiteral("d 'de' MMMM 'de' yyyy"));
}

}  // namespace ostrel
