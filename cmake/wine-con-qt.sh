#!/bin/sh
# Runs a Windows program under Wine with the caller's QT_* variables: Wine hands a Windows
# program no QT_* variable of the Unix side (they would be Linux Qt's), but WINEQT_X arrives as
# QT_X. So a test's QT_QPA_PLATFORM=offscreen reaches the program as on Linux.
# Usage: wine-con-qt.sh WINE PROGRAM [ARGUMENTS...]
for variable in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
  eval "export WINE$variable=\"\$$variable\""
done
exec "$@"
