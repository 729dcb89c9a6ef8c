#!/bin/sh
# A folder of plain C++ (the editor's logic, the text engine) stays so:
# compiling any of its files with only the project's own include path (and
# the folder of the back end's names for its objects, which declares them
# without reading a header of Qt's) must work and read no Qt header.
set -eu
root=$1
compiler=$2
folder=$3
status=0
for source in "$root/$folder"/*.cpp; do
    if ! headers=$("$compiler" -std=c++20 -fsyntax-only -H -I"$root" -I"$root/vcl/qt" "$source" 2>&1); then
        echo "$source does not compile without Qt:"; echo "$headers"; status=1; continue
    fi
    if echo "$headers" | grep -q 'qt6/\|/Qt[A-Z]'; then
        echo "$source reads a Qt header:"; echo "$headers" | grep 'qt6/\|/Qt[A-Z]'; status=1
    fi
done
exit $status
