#!/usr/bin/env bash
# Real input on the deployed Ostrel.exe under Wine, on an X server of its own, through XTEST
# (xdotool) as a person would, on a fixed day (libfaketime): it starts with a due notice (the
# alert, and a bell request reaching the X server), a notice is inserted with the dialog,
# another deleted through the context menu, and Terminar saves. The data file must then hold
# exactly the bytes the Linux build writes for the same steps (humo_esperado.DAT, which the
# Linux run of this script checks too).
# Usage: humo_test.sh WINE DEPLOY_FOLDER EXPECTED.DAT
#        humo_test.sh --linux OSTREL_BINARY EXPECTED.DAT
. "$(dirname "$0")/humo_pasos.sh" "$@"
