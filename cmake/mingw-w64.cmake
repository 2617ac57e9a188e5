# Cross-compiling for Windows with mingw-w64
