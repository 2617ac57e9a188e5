#include "lista_avisos.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "anade_fila.h"
#include "aviso_nuevo.h"
#include "errores.h"
#include "recuperacion.h"
#include "ruta_datos.h"
#include "textos.h"
#include "ultimo_juicio.h"

namespace ostrel {

TListaAvisos::TListaAvisos(TReloj reloj, std::uint16_t capacidad)
    : FReloj(std::move(reloj)),
      FCapacidad(std::min(capacidad, MaxAvisos)),
      FAvisos(std::make_unique<TObjAvisos>()) {
  FAvisos->Inicializa(FCapacidad);
  PreparaRejilla();
}

TListaAvisos::~TListaAvisos() = default;

void TListaAvisos::PreparaRejilla() {
  FRejilla.SetRowCount(1);
  FRejilla.SetFixedRows(0);
  for (int col = 0; col < TRejilla::ColCount; ++col)
    FRejilla.SetTexto(col, 0, std::string(CabecerasRejilla[static_cast<std::size_t>(col)]));
}

// A notice whose date cannot be read still gets its row, so row i stays slot i.
void TListaAvisos::ConstruyeFilas(TFecha hoy) {
  FJuzgadaEl = hoy;
  ostrel::ConstruyeFilas(*FAvisos, FRejilla, FJuzgadaEl);
  AplicaMarcas();
}

namespace {
TFecha FechaDe(const TAviso& aviso) { return FechaEfectiva(aviso.Dia, aviso.Mes, aviso.Ano); }
}  // namespace

// A due row whose occurrence the user marked shows the mark instead; any other mark waits.
void TListaAvisos::AplicaMarcas() {
  for (int fila = 1; fila < FRejilla.RowCount(); ++fila) {
    if (FRejilla.Estado(fila) != TEstadoFila::EnLimite) continue;
    const TAviso& aviso = FAvisos->Aviso(static_cast<std::uint16_t>(fila));
    const TFecha ocurrencia = FechaDe(aviso);
    const std::uint64_t huella = HuellaOcurrencia(aviso, ocurrencia);
    for (const TMarcaAviso& marca : FMarcas)
      if (MarcaVigente(marca, huella, ocurrencia, FJuzgadaEl)) {
        const TEstadoFila estado =
            marca.Clase == TClaseMarca::Hecho ? TEstadoFila::Hecho : TEstadoFila::Pospuesto;
        FRejilla.SetEstado(fila, estado);
        for (int col = 0; col < TRejilla::ColCount; ++col)
          FRejilla.SetMarca(col, fila, Rasgos(estado).Marca);
        break;
      }
  }
}

TNegativa TListaAvisos::PuedeMarcar(int r) const {
  if (r <= 0 || r >= FRejilla.RowCount()) return TNegativa::SinFila;
  const TEstadoFila estado = FRejilla.Estado(r);
  if (estado != TEstadoFila::EnLimite && estado != TEstadoFila::Hecho &&
      estado != TEstadoFila::Pospuesto)
    return TNegativa::SinFila;
  return TNegativa::Ninguna;
}

// One mark per occurrence: a new one replaces what the user said of it before.
void TListaAvisos::PonMarca(std::uint64_t huella, TFecha ocurrencia, TClaseMarca clase) {
  std::erase_if(FMarcas, [&](const TMarcaAviso& marca) {
    return marca.Huella == huella && marca.Ocurrencia == ocurrencia;
  });
  FMarcas.push_back({clase, huella, ocurrencia, FJuzgadaEl});
}

std::string TListaAvisos::Marca(int r, TClaseMarca clase) {
  if (PuedeMarcar(r) != TNegativa::Ninguna) return {};
  const TAviso& aviso = FAvisos->Aviso(static_cast<std::uint16_t>(r));
  const TFecha ocurrencia = FechaDe(aviso);
  PonMarca(HuellaOcurrencia(aviso, ocurrencia), ocurrencia, clase);
  FRejilla.SetEstado(r, TEstadoFila::EnLimite);
  AplicaMarcas();
  return ApuntaMarcas();
}

std::string TListaAvisos::MarcaAlerta(TClaseMarca clase) {
  for (int fila = 1; fila < FRejilla.RowCount(); ++fila)
    if (Rasgos(FRejilla.Estado(fila)).EnLimite) {
      const TAviso& aviso = FAvisos->Aviso(static_cast<std::uint16_t>(fila));
      const TFecha ocurrencia = FechaDe(aviso);
      PonMarca(HuellaOcurrencia(aviso, ocurrencia), ocurrencia, clase);
    }
  // A missed line stands for all its occurrences: its last one marked, the line is told no more.
  for (const TAvisoPerdido& perdido : FPerdidos.Primeros)
    PonMarca(perdido.Huella, perdido.Fecha, clase);
  AplicaMarcas();
  return ApuntaMarcas();
}

// Only marks that can still hold are kept: those of today's due rows and of the missed lines
// last told; a "Mañana" only on its day.
std::string TListaAvisos::ApuntaMarcas() {
  std::erase_if(FMarcas, [&](const TMarcaAviso& marca) {
    if (marca.Clase == TClaseMarca::Manana && marca.Dia != FJuzgadaEl) return true;
    for (int fila = 1; fila < FRejilla.RowCount(); ++fila) {
      const TEstadoFila estado = FRejilla.Estado(fila);
      if (estado != TEstadoFila::Hecho && estado != TEstadoFila::Pospuesto) continue;
      const TAviso& aviso = FAvisos->Aviso(static_cast<std::uint16_t>(fila));
      const TFecha ocurrencia = FechaDe(aviso);
      if (marca.Huella == HuellaOcurrencia(aviso, ocurrencia) && marca.Ocurrencia == ocurrencia)
        return false;
    }
    for (const TAvisoPerdido& perdido : FPerdidos.Primeros)
      if (marca.Huella == perdido.Huella && marca.Ocurrencia == perdido.Fecha) return false;
    return true;
  });
  std::string porque = ostrel::ApuntaMarcas(FFicheroDatos, FMarcas);
  if (porque.empty() || FSinMarcasDicho) return {};
  FSinMarcasDicho = true;
  return porque;
}

// Looked for in the store as loaded or last judged, before the rows roll it forward to today.
TPerdidos TListaAvisos::BuscaPerdidos(std::optional<TFecha> juzgado, TFecha hoy) const {
  if (!juzgado) return {};  // never judged for this user: nothing to say it missed
  return AvisosPerdidos(*FAvisos, *juzgado, hoy, FMarcas);
}

std::string TListaAvisos::JuicioVisto() {
  if (!FApuntaJuicio || !FPorApuntar) return {};
  const TFecha dia = *std::exchange(FPorApuntar, std::nullopt);
  std::string porque = ApuntaUltimoJuicio(FFicheroDatos, dia);
  // Said once a run: every later day would fail alike.
  if (porque.empty() || FSinJuicioDicho) return {};
  FSinJuicioDicho = true;
  return porque;
}

TApertura TListaAvisos::Abre(const std::filesystem::path& fichero, TModoLectura modo) {
  const TRejilla::TCambioEnBloque enBloque(FRejilla);
  FFicheroDatos = fichero;
  PreparaRejilla();
  FAvisos->Inicializa(FCapacidad);
  TApertura apertura;
  FApuntaJuicio = false;
  FPorApuntar.reset();
  FApuntaCambios = false;
  FRecuperable.reset();
  FMarcas.clear();
  FPerdidos = {};
  const bool paraElUsuario = modo == TModoLectura::Escritura;
  FBloqueo = TCerrojoDatos::TQuien::Nadie;
  FSinEscritura.reset();
  FSinCarpeta = false;
  FCerrojo.Suelta();
  if (modo == TModoLectura::Escritura) {
    // A per-user data folder that cannot be made: an empty list there would look like the
    // user's, and a save could only fail.
    if (std::string porque = CompruebaCarpetaDatos(FFicheroDatos); !porque.empty()) {
      FSinCarpeta = true;
      apertura.Cargada = false;
      apertura.Error = std::move(porque);
      return apertura;
    }
    const TCerrojoDatos::TToma toma = FCerrojo.Toma(FFicheroDatos);
    FBloqueo = toma.Quien;
    apertura.OtraCopia = toma.Quien == TCerrojoDatos::TQuien::OtraCopia;
    apertura.OtroPrograma = toma.Quien == TCerrojoDatos::TQuien::OtroPrograma;
    apertura.ProgramaQueBloquea = toma.Programa;
    if (toma.Quien != TCerrojoDatos::TQuien::Nadie) modo = TModoLectura::SoloLectura;
  }
  try {
    try {
      FAvisos->Carga(FFicheroDatos, modo);
    } catch (const TErrorSoloLectura& sinEscritura) {
      // Shown as it is, every change barred; a fresh store, since the failed load barred
      // that one for good.
      FSinEscritura = sinEscritura;
      FAvisos = std::make_unique<TObjAvisos>();
      FAvisos->Inicializa(FCapacidad);
      FAvisos->Carga(FFicheroDatos, TModoLectura::SoloLectura);
      apertura.SoloLectura = true;
      apertura.PorQueSoloLectura = sinEscritura.PorQue();
    }
  } catch (const std::exception& error) {
    // The store bars every later save of this file; the grid keeps its header row alone.
    FSinEscritura.reset();
    apertura.SoloLectura = false;
    apertura.Cargada = false;
    apertura.Error = error.what();
    // The classic code alone ("Invalid filename", "File access denied") would not say what
    // is in the way of a path that cannot be followed.
    if (const std::string obstaculo = ObstaculoRuta(FFicheroDatos); !obstaculo.empty())
      apertura.Error = ConTextoDelSistema(obstaculo, apertura.Error);
    return apertura;
  }
  const TFecha hoy = FReloj();
  FMarcas = LeeMarcas(FFicheroDatos);
  apertura.Perdidos = BuscaPerdidos(InicioPerdidos(LeeUltimoJuicio(FFicheroDatos), hoy), hoy);
  FPerdidos = apertura.Perdidos;
  ConstruyeFilas(hoy);
  FApuntaJuicio = paraElUsuario;
  FPorApuntar = hoy;
  apertura.GuardadoCompletado = FAvisos->GuardadoCompletado();
  apertura.CopiaApartada = FAvisos->CopiaApartada();
  apertura.MotivoApartada = FAvisos->Reparacion().Motivo;
  apertura.CopiaAjena = FAvisos->Reparacion().Ajena;
  apertura.DuenoCopiaAjena = FAvisos->Reparacion().DuenoAjena;
  apertura.FechaIlegible = !FilasIlegibles().empty();
  apertura.EnLimite = CuentaEnLimite();
  // Another copy's list, another user's or machine's, is only looked at: nothing to keep.
  FApuntaCambios = paraElUsuario && FBloqueo == TCerrojoDatos::TQuien::Nadie;
  if (FApuntaCambios) BuscaRecuperable(apertura);
  return apertura;
}

TNegativa TListaAvisos::PuedeInsertar() const {
  // Counts grid rows, which agree with the store's notices.
  if (FRejilla.RowCount() > static_cast<int>(FCapacidad)) return TNegativa::Llena;
  if (FSinEscritura) return TNegativa::SoloLectura;
  if (FAvisos->GuardadoBloqueado() || FSinCarpeta) return TNegativa::Bloqueada;
  return NegativaPorBloqueo();
}

TNegativa TListaAvisos::NegativaPorBloqueo() const {
  switch (FBloqueo) {
    case TCerrojoDatos::TQuien::OtraCopia:
      return TNegativa::OtraCopia;
    case TCerrojoDatos::TQuien::OtroPrograma:
      return TNegativa::OtroPrograma;
    case TCerrojoDatos::TQuien::Nadie:
      break;
  }
  return TNegativa::Ninguna;
}

TNegativa TListaAvisos::Inserta(TAviso aviso) {
  if (const TNegativa negativa = PuedeInsertar(); negativa != TNegativa::Ninguna) return negativa;
  // Checked before the row exists, so grid and store never part ways.
  CompruebaFechaLegible(aviso);
  const int filas = FRejilla.RowCount();
  try {
    AnadeFila(FRejilla, aviso, FReloj());
  } catch (...) {
    // A roll-forward can still leave the calendar (past year 9999): take the row away again.
    FRejilla.SetRowCount(filas);
    throw;
  }
  FAvisos->Anade(aviso);
  ApuntaCambios();
  return TNegativa::Ninguna;
}

TNegativa TListaAvisos::PuedeBorrar(int r) const {
  if (r <= 0 || r >= FRejilla.RowCount()) return TNegativa::SinFila;
  if (FSinEscritura) return TNegativa::SoloLectura;
  if (FAvisos->GuardadoBloqueado() || FSinCarpeta) return TNegativa::Bloqueada;
  return NegativaPorBloqueo();
}

TNegativa TListaAvisos::Borra(int r) {
  if (const TNegativa negativa = PuedeBorrar(r); negativa != TNegativa::Ninguna) return negativa;
  FAvisos->Borra(static_cast<std::uint16_t>(r));
  BorraFila(FRejilla, r);
  ApuntaCambios();
  return TNegativa::Ninguna;
}

namespace {
// Whether two notices say the same to the user: the same day (as it is judged), advance,
// repetition and text. The interval and unit of a notice that does not repeat say nothing.
bool DicenLoMismo(const TAviso& a, const TAviso& b) {
  try {
    if (FechaEfectiva(a.Dia, a.Mes, a.Ano) != FechaEfectiva(b.Dia, b.Mes, b.Ano)) return false;
  } catch (const TErrorFecha&) {
    return false;
  }
  if (a.Antelacion != b.Antelacion || (a.Repetir != 0) != (b.Repetir != 0)) return false;
  if (a.Repetir != 0 && (a.Repeticion != b.Repeticion || a.Unidad != b.Unidad)) return false;
  return TextoAviso(a) == TextoAviso(b);
}
}  // namespace

TNegativa TListaAvisos::Modifica(int r, TAviso aviso) {
  if (const TNegativa negativa = PuedeModificar(r); negativa != TNegativa::Ninguna) return negativa;
  CompruebaFechaLegible(aviso);
  // Judged on a row of its own first: a roll-forward that fails leaves the list as it was.
  TRejilla juzgada;
  AnadeFila(juzgada, aviso, FReloj());
  const auto slot = static_cast<std::uint16_t>(r);
  if (DicenLoMismo(FAvisos->Aviso(slot), aviso)) return TNegativa::Ninguna;
  FAvisos->Reemplaza(slot, aviso);
  for (int col = 0; col < TRejilla::ColCount; ++col) {
    FRejilla.SetTexto(col, r, juzgada.Texto(col, 1));
    FRejilla.SetMarca(col, r, juzgada.Marca(col, 1));
  }
  FRejilla.SetEstado(r, juzgada.Estado(1));
  ApuntaCambios();
  return TNegativa::Ninguna;
}

TNegativa TListaAvisos::Modifica(int r, const TAviso& delDialogo,
                                 const TCamposCambiados& cambiados) {
  if (const TNegativa negativa = PuedeModificar(r); negativa != TNegativa::Ninguna) return negativa;
  const TAviso& guardado = FAvisos->Aviso(static_cast<std::uint16_t>(r));
  return Modifica(r, AvisoModificado(guardado, delDialogo, cambiados));
}

// A recovery the store cannot hold is left where it is, for a build that can.
void TListaAvisos::BuscaRecuperable(TApertura& apertura) {
  std::optional<TRecuperacion> recuperacion = LeeRecuperacion(FFicheroDatos);
  if (!recuperacion || recuperacion->Avisos.size() > FCapacidad) return;
  const std::vector<TAviso>& avisos = recuperacion->Avisos;
  // The file already holds those very notices: the save got there, the removal did not.
  bool iguales = avisos.size() == FAvisos->NumAvisos();
  for (std::size_t i = 0; iguales && i < avisos.size(); ++i)
    iguales = std::memcmp(&avisos[i], &FAvisos->Aviso(static_cast<std::uint16_t>(i + 1)),
                          sizeof(TAviso)) == 0;
  if (iguales) {
    BorraRecuperacion(FFicheroDatos);
    return;
  }
  FRecuperable = std::move(*recuperacion);
  apertura.Recuperable = static_cast<std::uint16_t>(FRecuperable->Avisos.size());
}

void TListaAvisos::Recupera() {
  if (!FRecuperable) return;
  const TRejilla::TCambioEnBloque enBloque(FRejilla);
  FAvisos->Recupera(FRecuperable->Avisos.data(),
                    static_cast<std::uint16_t>(FRecuperable->Avisos.size()), FRecuperable->Base);
  FRecuperable.reset();
  PreparaRejilla();
  ConstruyeFilas(FReloj());
}

void TListaAvisos::OlvidaCambios() {
  FRecuperable.reset();
  if (FApuntaCambios) BorraRecuperacion(FFicheroDatos);
}

// Kept before the window goes on: whatever ends the program next, the change is on disk.
void TListaAvisos::ApuntaCambios() {
  if (!FApuntaCambios) return;
  TRecuperacion recuperacion{IdentidadFichero(FFicheroDatos), FAvisos->Huella(), {}};
  for (std::uint16_t i = 1; i <= FAvisos->NumAvisos(); ++i)
    recuperacion.Avisos.push_back(FAvisos->Aviso(i));
  if (!ApuntaRecuperacion(FFicheroDatos, recuperacion)) FSinApuntar = true;
}

std::string TListaAvisos::CambiosSinApuntar() {
  if (!FSinApuntar || FSinApuntarDicho) return {};
  FSinApuntarDicho = true;
  return TextoCambiosSinApuntar(RutaRecuperacion(FFicheroDatos));
}

void TListaAvisos::Guarda() {
  if (FBloqueo == TCerrojoDatos::TQuien::OtraCopia)
    throw TErrorFicheroBloqueado(std::string(TextoOtraCopiaNoGuarda));
  if (FBloqueo == TCerrojoDatos::TQuien::OtroPrograma)
    throw TErrorFicheroBloqueado(std::string(TextoOtroProgramaNoGuarda));
  if (FSinCarpeta) throw TErrorFicheroBloqueado(std::string(TextoFicheroBloqueado));
  // Refused as the file layer refuses it, even should the file have become writable since.
  if (FSinEscritura) throw *FSinEscritura;
  if (!FAvisos->GuardadoBloqueado()) PreparaCarpetaDatos(FFicheroDatos);
  FAvisos->Guarda(FFicheroDatos);
  FCerrojo.Renueva();
  OlvidaCambios();
}

bool TListaAvisos::CambiadoFuera() const {
  const THuella& leida = FAvisos->Huella();
  const THuella ahora = HuellaFicheroDatos(FFicheroDatos);
  // Only what a save would write over counts: a file that is gone loses nothing, and a new
  // modification time over the same bytes loses nothing either.
  if (!ahora.Existe) return false;
  return !leida.Existe || ahora.Tamano != leida.Tamano || ahora.Suma != leida.Suma;
}

TNuevoDia TListaAvisos::Rejuzga() {
  std::vector<TEstadoFila> antes(static_cast<std::size_t>(FRejilla.RowCount()));
  for (int fila = 1; fila < FRejilla.RowCount(); ++fila)
    antes[static_cast<std::size_t>(fila)] = FRejilla.Estado(fila);
  const int col = FRejilla.Col();
  const int row = FRejilla.Row();

  const TFecha hoy = FReloj();
  TNuevoDia nuevoDia;
  nuevoDia.Perdidos = BuscaPerdidos(InicioPerdidos(FJuzgadaEl, hoy), hoy);
  FPerdidos = nuevoDia.Perdidos;
  const bool otroDia = hoy != FJuzgadaEl;
  const TRejilla::TCambioEnBloque enBloque(FRejilla);
  PreparaRejilla();
  ConstruyeFilas(hoy);
  FPorApuntar = hoy;
  FRejilla.SetCeldaActual(col, row);

  nuevoDia.FechaIlegible = !FilasIlegibles().empty();
  // Another day: every due occurrence not marked alerts, as at a start that morning. The same
  // day judged again: only rows that came inside their window.
  for (int fila = 1; fila < FRejilla.RowCount(); ++fila)
    if (Rasgos(FRejilla.Estado(fila)).EnLimite &&
        (otroDia || !Rasgos(antes[static_cast<std::size_t>(fila)]).EnLimite))
      ++nuevoDia.NuevosEnLimite;
  return nuevoDia;
}

std::uint16_t TListaAvisos::CuentaEnLimite() const { return ostrel::CuentaEnLimite(FRejilla); }

std::vector<int> TListaAvisos::FilasIlegibles() const {
  std::vector<int> filas;
  for (int fila = 1; fila < FRejilla.RowCount(); ++fila)
    if (FRejilla.Estado(fila) == TEstadoFila::FechaIlegible) filas.push_back(fila);
  return filas;
}

}  // namespace ostrel
