#pragma once
// Where the notices live: beside the program when that is the user's own place for it (a data
// file already there, or a folder the user can write), otherwise in the per-user data folder.

#include <filesystem>
#include <string>
#include <system_error>

namespace ostrel {

// The data file beside the program: its file name cut at the last dot, with ".DAT" put there.
std::filesystem::path RutaJuntoAlPrograma(const std::filesystem::path& programa);

// The per-user data folder the environment gives: $XDG_DATA_HOME/ostrel (an absolute
// $XDG_DATA_HOME only), else $HOME/.local/share/ostrel; on Windows %LOCALAPPDATA%\Ostrel.
// Empty when neither is set. Read once, at the entry (FijaCarpetaUsuario); everything else
// asks CarpetaUsuario().
std::filesystem::path CarpetaDatosUsuario();

// The program lies in the bin folder of an installation, found by the desktop entry that
// every installation puts in ../share/applications. Such a folder is never a portable copy's,
// even when root, who may write anywhere, runs it.
bool ProgramaInstalado(const std::filesystem::path& programa);

// The folder can be written by this process (the effective user, on POSIX).
bool CarpetaEscribible(const std::filesystem::path& carpeta);

// The data file the program at `programa` uses:
//  1. the one beside it, when that file exists;
//  2. else beside it too, when its folder can be written and it is not an installed copy;
//  3. else Ostrel.DAT in CarpetaUsuario() (beside the program when there is none).
std::filesystem::path RutaDatos(const std::filesystem::path& programa);

// Makes carpeta and the folders on its way that do not exist yet, open to their owner only on
// POSIX, for the per-user data folder holds the notices. Returns the first failure, and in
// *fallida the folder that could not be made.
std::error_code CreaCarpetaPrivada(const std::filesystem::path& carpeta,
                                   std::filesystem::path* fallida = nullptr);

// At the start of the copy that owns the list: a data file in the per-user data folder gets
// that folder made now, so that a folder that cannot be made is told before anything is
// shown. Empty when it is there; otherwise the user's message: which folder, and why
// ("… es un fichero, no una carpeta", "… es un enlace a …, que no existe", …).
std::string CompruebaCarpetaDatos(const std::filesystem::path& fichero);

// Why the per-user data folder cannot hold anything for this user: no absolute XDG_DATA_HOME
// nor HOME, or the folder cannot be made (and why). Empty when it is there or could be made.
std::string PorQueSinCarpetaUsuario();

// Without making anything: the data file lies in the per-user data folder and something that
// is not a folder stands where that folder or one on its way should be (a file, a dangling
// link: a disk that is not mounted), so that the program could never keep its notices there.
// A folder not made yet is no obstacle.
bool CarpetaDatosImposible(const std::filesystem::path& fichero);
// The same, said as CompruebaCarpetaDatos says it; empty when there is no such obstacle.
std::string ObstaculoCarpetaDatos(const std::filesystem::path& fichero);

// What stands in the way of reaching the data file at ruta, when the system refused it: a loop
// of symbolic links, or a folder on the way that may not be entered. Empty for anything else
// (a file that is not there, a read-only file), which the classic message says by itself.
std::string ObstaculoRuta(const std::filesystem::path& ruta);

// Before a save: a data file in the per-user data folder gets the folders on its way that do
// not exist yet, open to their owner only on POSIX (a failure throws TErrorEntradaSalida).
// Any other folder is the user's own business: one that vanished is not made again.
void PreparaCarpetaDatos(const std::filesystem::path& fichero);

}  // namespace ostrel
