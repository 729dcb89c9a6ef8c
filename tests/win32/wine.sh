#!/bin/sh
# Runs a Windows program of the tests under 64-bit Wine, in the Wine folder
# that WINEPREFIX names (the build's own), without Wine's debug chatter.
export WINEDEBUG=-all
exec /usr/lib/wine/wine64 "$@"
