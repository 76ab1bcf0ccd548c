#!/usr/bin/env bash
# check_executable.sh OBJDUMP EXE: jackreport.exe is a 32-bit x86 console program for Windows 6.0
# and later, with the usual security flags, that asks to run as the invoking user and imports only
# DLLs that Windows ships.
set -u
objdump=$1
exe=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

headers=$("$objdump" -p "$exe") || { echo "FAIL: objdump cannot read $exe"; exit 1; }
formats=$("$objdump" -f "$exe")

grep -q 'file format pei-i386' <<<"$formats" || fail "not a PE32 i386 image"
grep -qE '^Magic[[:space:]]+010b' <<<"$headers" || fail "not PE32 (optional header magic)"
grep -qE '^Subsystem[[:space:]]+00000003' <<<"$headers" || fail "not a console program"
grep -qE '^MajorSubsystemVersion[[:space:]]+6$' <<<"$headers" &&
  grep -qE '^MinorSubsystemVersion[[:space:]]+0$' <<<"$headers" ||
  fail "subsystem version is not 6.0"

# The security flags Microsoft's linker gives a console program.
for flag in DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE; do
  sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p' <<<"$headers" | grep -qw "$flag" ||
    fail "DllCharacteristics lack $flag"
done

# Resource type 24 (manifest), id 1: the one Windows reads at process start.
grep -A1 'Entry: ID: 0x000018,' <<<"$headers" | grep -q 'Name Table' &&
  grep -q 'Entry: ID: 0x000001,' <<<"$headers" || fail "no manifest resource 1"
grep -qa 'requestedExecutionLevel level="asInvoker" uiAccess="false"' "$exe" ||
  fail "manifest does not ask for asInvoker without uiAccess"

# Windows 6.0's own system DLLs; anything else (libstdc++, libgcc, winpthread, the UCRT) would
# have to be shipped alongside.
allowed='^(kernel32|msvcrt|ole32|oleaut32|user32|advapi32|shell32|ws2_32)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[ -n "$imports" ] || fail "no imports found"
while read -r dll; do
  [ -z "$dll" ] && continue
  tr 'A-Z' 'a-z' <<<"$dll" | grep -qE "$allowed" || fail "imports $dll"
done <<<"$imports"

[ "$failures" -eq 0 ] && echo "jackreport.exe: PE32 i386 console, ASLR, DEP, TS-aware, manifest asInvoker, imports: $(echo $imports)"
exit $((failures > 0))
