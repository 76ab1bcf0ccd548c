#!/usr/bin/env bash
# report_with_test_audio_server.sh WINE_RUN STATE_DIR ZIP SERVER_DLL WINDRES VERSION: the Windows
# release as a user gets it. The zip holds exactly its three files, and its jackreport.exe
# carries VERSION in its version resource; then that exe's whole runs under Wine, whose class
# activation hands it, in place of Wine's own audio devices, the test doubles of SERVER_DLL
# (test_audio_server.cpp), registered in a prefix of this test's own in STATE_DIR.
set -u
wine_run=$1
state=$2
zip=$3
server_dll=$4
windres=$5
version=$6
. "$(dirname "$0")/wine_runs.sh"

# The zip, as a user unpacks it.
names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$names" = "LICENSE.txt README.txt jackreport.exe " ] || fail "zip: holds $names"
unzip -q "$zip" -d "$work/unpacked" || fail "zip: cannot be unpacked"
for text in LICENSE.txt README.txt; do
  grep -q $'[^\r]$' "$work/unpacked/$text" && fail "zip: $text has lines without CR LF"
done
# The README written for Windows users, of this version, not the repository's.
first_line="jackreport $version for Windows: the jacks of your default audio output"
[ "$(head -n 1 "$work/unpacked/README.txt")" = "$first_line"$'\r' ] ||
  fail "zip: README.txt begins '$(head -n 1 "$work/unpacked/README.txt" | tr -d '\r')'"
grep -q "jackreport-$version-win32.zip" "$work/unpacked/README.txt" ||
  fail "zip: README.txt does not name the zip of version $version"
exe=$work/unpacked/jackreport.exe

resources=$("$windres" -i "$exe" -O rc 2>&1)
numbers=$(tr . , <<<"$version")
copyright=$(grep -m 1 '^Copyright ' "$(dirname "$0")/../../LICENSE")
for line in "FILEVERSION ${numbers//,/, }, 0" "PRODUCTVERSION ${numbers//,/, }, 0" \
  "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" \
  '"FileDescription", "Jack report of the default audio output"' \
  '"ProductName", "jackreport"' '"InternalName", "jackreport"' \
  '"OriginalFilename", "jackreport.exe"' \
  "\"LegalCopyright\", \"$copyright\""; do
  grep -qF "$line" <<<"$resources" || fail "version resource: no $line"
done
size=$(stat -c %s "$exe")
[ "$size" -le 200000 ] || fail "jackreport.exe is $size bytes, more than 200,000"

# A prefix of this test's own, whose wineserver stays up for the length of the runs and is
# stopped by its process id at the end.
wineserver_pid=
stop_wineserver() {
  [ -n "$wineserver_pid" ] && kill "$wineserver_pid" 2>/dev/null && wait "$wineserver_pid"
}
trap 'stop_wineserver; rm -rf "$work"' EXIT
"$wine_run" "$state" wineboot --init >/dev/null 2>&1 || fail "wineboot"
WINE_RUN_TOOL=wineserver "$wine_run" "$state" --foreground --persistent &
wineserver_pid=$!

# The test server, in place of Wine's own device enumerator.
mkdir -p "$state/prefix/drive_c/jackreport-tests"
cp "$server_dll" "$state/prefix/drive_c/jackreport-tests/audio-server.dll"
key='HKLM\Software\Classes\CLSID\{BCDE0395-E52F-467C-8E3D-C4579291692E}\InprocServer32'
"$wine_run" "$state" reg add "$key" /ve /d 'C:\jackreport-tests\audio-server.dll' /f /reg:32 \
  >/dev/null 2>&1 && "$wine_run" "$state" reg add "$key" /v ThreadingModel /d Both /f /reg:32 \
  >/dev/null 2>&1 || fail "the test server could not be registered"

# run_machine NAME MACHINE [-- ARG...]: runs the exe on the test server's MACHINE and checks that
# every reference was given back by the time CoUninitialize asked the server.
run_machine() {
  local name=$1 machine=$2
  shift 2
  run "$name" JACKREPORT_TEST_MACHINE="$machine" \
    JACKREPORT_TEST_SERVER_REPORT="Z:$work/$name.server" "$@"
  if [ ! -s "$work/$name.server" ]; then
    fail "$name: the server was never asked whether it could be unloaded"
  elif grep -qvE $'^released\r?$' "$work/$name.server"; then
    fail "$name: still held at CoUninitialize: $(cat "$work/$name.server")"
  fi
}

header='[Device Tolopoly API]
'
three_jacks="$header"'rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0xFFA500 )
  FRONT_CENTER LOW_FREQUENCY 
front-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'
first_jack=$(head -n 3 <<<"$three_jacks")$'\n'

run_machine several several
expect several "$three_jacks" "" 0
run_machine several-arguments several -- /? --help -x "two words"
expect several-arguments "$three_jacks" "" 0
run_machine none none
expect none "$header" "" 0
run_machine failing failing
expect failing "$first_jack" 'jackreport: cannot read the description of jack 1 (0x80004005)
' 1

[ "$failures" -eq 0 ] && echo "the zip's jackreport.exe gave the expected reports"
exit $((failures > 0))
