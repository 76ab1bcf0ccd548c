# cmake -DINPUT=FILE -DOUTPUT=FILE -P crlf.cmake: copies a text file with CR LF line ends, as the
# text files shipped for Windows need them (Notepad on Windows 6.0 reads nothing else).
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
