// Prints a fresh activation token of the compositor at WAYLAND_DISPLAY, as a launcher asks for
// one before it starts a program: the token the test hands to a second launch.
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

// The first roundtrip in main lets Global fill activacion, and the dispatch loop then runs until
// Testigo prints the token and sets hecho. Both callbacks run inside those calls, on main's
// thread, so plain statics are enough to share state.
static struct xdg_activation_v1* activacion;
static int hecho;

static void Global(void* datos, struct wl_registry* registro, uint32_t nombre, const char* interfaz,
                   uint32_t version) {
  (void)datos;
  (void)version;
  // Interface versions start at 1, so binding version 1 works whatever version is advertised.
  if (strcmp(interfaz, xdg_activation_v1_interface.name) == 0)
    activacion = wl_registry_bind(registro, nombre, &xdg_activation_v1_interface, 1);
}

static void GlobalIdo(void* datos, struct wl_registry* registro, uint32_t nombre) {
  (void)datos;
  (void)registro;
  (void)nombre;
}

static const struct wl_registry_listener OyenteRegistro = {Global, GlobalIdo};

static void Testigo(void* datos, struct xdg_activation_token_v1* testigo, const char* texto) {
  (void)datos;
  (void)testigo;
  printf("%s\n", texto);
  hecho = 1;
}

static const struct xdg_activation_token_v1_listener OyenteTestigo = {Testigo};

int main(void) {
  struct wl_display* pantalla = wl_display_connect(NULL);
  if (!pantalla) {
    fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  struct wl_registry* registro = wl_display_get_registry(pantalla);
  wl_registry_add_listener(registro, &OyenteRegistro, NULL);
  // Global runs during this call, so activacion can only be tested after it.
  wl_display_roundtrip(pantalla);
  if (!activacion) {
    fprintf(stderr, "the compositor offers no xdg_activation_v1\n");
    return 1;
  }
  struct xdg_activation_token_v1* testigo = xdg_activation_v1_get_activation_token(activacion);
  xdg_activation_token_v1_add_listener(testigo, &OyenteTestigo, NULL);
  xdg_activation_token_v1_set_app_id(testigo, "io.github.ostrel.Ostrel");
  // The commit asks for the token, so the app id has to be set before it.
  xdg_activation_token_v1_commit(testigo);
  // Dispatch sends the queued requests, then blocks for events; a lost connection gives -1 and
  // leaves hecho at 0, hence exit status 1.
  while (!hecho && wl_display_dispatch(pantalla) != -1) {
  }
  wl_display_disconnect(pantalla);
  return hecho ? 0 : 1;
}
