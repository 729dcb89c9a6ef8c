#!/bin/sh
# Checks that a built Windows program is what we ship: a PE file of the
# expected format (pei-i386 or pei-x86-64), for the GUI subsystem (no console
# window) of Windows 6.0 (Vista) and later as its manifest says, importing
# only DLLs that every Windows system has, so that the one file runs anywhere
# without an installer; a release build carries no debug sections.
# Usage: check_program.sh PROGRAM.exe FORMAT [release]
set -eu
program=$1
format=$2
build=${3:-}
case $format in
pei-i386) objdump=i686-w64-mingw32-objdump ;;
*) objdump=x86_64-w64-mingw32-objdump ;;
esac
fail() {
    echo "$program: $1" >&2
    exit 1
}
headers=$("$objdump" -p "$program" 2>&1) || fail "not a $format file: $headers"
echo "$headers" | grep -q "file format $format\$" || fail "not a $format file"
echo "$headers" | grep -Eq "^Subsystem[[:space:]]+0*2[[:space:]]+\(Windows GUI\)" || fail "not a GUI program"
# The header fields as objdump names them, each with the value it must have.
for field in MajorSubsystemVersion:6 MinorSubsystemVersion:0 MajorOSystemVersion:6 MinorOSystemVersion:0; do
    name=${field%:*}
    value=$(echo "$headers" | sed -n "s/^$name[[:space:]]*//p")
    [ "$value" = "${field#*:}" ] || fail "$name is '$value', not ${field#*:}: the manifest's oldest system is Vista (6.0)"
done
if [ "$build" = release ]; then
    debug=$("$objdump" -h "$program" | awk '$2 ~ /^\.debug/ {print $2}' | tr '\n' ' ')
    [ -z "$debug" ] || fail "a release program with debug sections: $debug"
fi
# The system's own DLLs; the C and C++ runtimes are linked in (-static), and
# msvcrt.dll, which MinGW's C library calls, is part of every Windows.
allowed="KERNEL32 USER32 GDI32 COMDLG32 COMCTL32 ADVAPI32 SHELL32 OLE32 msvcrt"
dlls=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || fail "lists no imported DLL"
for dll in $dlls; do
    name=${dll%.[dD][lL][lL]}
    found=no
    for ok in $allowed; do
        if [ "$(echo "$name" | tr a-z A-Z)" = "$(echo "$ok" | tr a-z A-Z)" ]; then found=yes; fi
    done
    [ $found = yes ] || fail "imports $dll, which is not a system DLL"
done
echo "$program: $format GUI program for Windows 6.0 importing $(echo $dlls)"
