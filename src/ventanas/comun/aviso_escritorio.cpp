/*
 * Turns the list's due rows into a desktop alert: a summary worded from their count, and the lines
 * describing them.
 */
#include "aviso_escritorio.h"

#include "avisos/lista_avisos.h"
#include "avisos/textos.h"
#include "qtexto.h"

namespace ostrel {

TAvisoEscritorio AvisoEnLimite(const TListaAvisos& lista) {
  TAvisoEscritorio aviso;
  aviso.Resumen = QTexto(TextoAlertaEnLimite(lista.CuentaEnLimite()));
  for (const std::string& linea : LineasEnLimite(lista.Avisos(), lista.Rejilla()))
    aviso.Lineas << QTexto(linea);
  return aviso;
}

}  // namespace ostrel
