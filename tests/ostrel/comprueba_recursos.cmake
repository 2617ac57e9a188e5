# Compiles the Windows resource script with windres, reads the result back and checks the
# version information and the icon. Run with -DWINDRES=... -DRC=<the configured ostrel.rc>
# -DVERSION=<project version> -DSALIDA=<dir>.

if(NOT WINDRES)
  message(FATAL_ERROR "x86_64-w64-mingw32-windres not found (Debian: binutils-mingw-w64-x86-64)")
endif()
file(MAKE_DIRECTORY "${SALIDA}")
execute_process(COMMAND "${WINDRES}" -i "${RC}" -O res
                        -o "${SALIDA}/ostrel.res"
                RESULT_VARIABLE resultado ERROR_VARIABLE errores)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "windres could not compile ostrel.rc:\n${errores}")
endif()
execute_process(COMMAND "${WINDRES}" -i "${SALIDA}/ostrel.res" -O rc
                OUTPUT_VARIABLE rc RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "windres could not read ostrel.res back")
endif()

set(fallos "")
string(REPLACE "." ", " version_fija "${VERSION}")
function(espera patron)
  string(REGEX MATCH "${patron}" hallado "${rc}")
  if(NOT hallado)
    set(fallos "${fallos}\n  missing: ${patron}" PARENT_SCOPE)
  endif()
endfunction()

espera("FILEVERSION ${version_fija}\n")
espera("PRODUCTVERSION ${version_fija}\n")
espera("FILEFLAGSMASK 0x3f\n")
espera("FILEOS 0x4\n")       # VOS__WINDOWS32
espera("FILETYPE 0x1\n")     # VFT_APP
espera("BLOCK \"0C0A04E4\"")  # Spanish (Spain), code page 1252
espera("VALUE \"Translation\", 0xc0a, 1252")
espera("VALUE \"CompanyName\", \"Ostrel\"")
espera("VALUE \"FileDescription\", L?\"Gesti\\\\363n de avisos\"")
espera("VALUE \"FileVersion\", \"${VERSION}\"")
espera("VALUE \"InternalName\", \"Ostrel\"")
espera("VALUE \"LegalTrademarks\", \"\"")
espera("VALUE \"OriginalFilename\", \"Ostrel\"")
espera("VALUE \"ProductName\", \"Ostrel\"")
espera("VALUE \"ProductVersion\", \"${VERSION}\"")
espera("VALUE \"Comments\", \"\"")
# One icon "MAINICON": one image, 32 x 32, 16 colours, 1 plane, 4 bits a pixel.
espera("\"MAINICON\" 14 /\\* RT_GROUP_ICON \\*/")
espera("Has 1 elements")
espera("\"\\\\040\\\\040\\\\020\\\\000\", 1, 4,")

# Flags, subtype and date are zero: windres leaves zero values out.
foreach(cero FILEFLAGS FILESUBTYPE)
  string(REGEX MATCH "\n *${cero} " hallado "${rc}")
  if(hallado)
    set(fallos "${fallos}\n  ${cero} should be 0")
  endif()
endforeach()
# Every resource in language 0x0C0A (primary 10, sub-language 3).
string(REGEX MATCHALL "LANGUAGE [0-9]+, [0-9]+" idiomas "${rc}")
list(REMOVE_DUPLICATES idiomas)
if(NOT idiomas STREQUAL "LANGUAGE 10, 3")
  set(fallos "${fallos}\n  resource languages: ${idiomas}")
endif()

if(fallos)
  message(FATAL_ERROR "ostrel.rc:${fallos}\n--- read back ---\n${rc}")
endif()
