# cmake -DEXE=FILE -DREADME=FILE -DLICENSE=FILE -DSTAGING=DIR -DZIP_TOOL=zip -DOUTPUT=FILE
#       -P win32_zip.cmake
# Packs the Windows release: jackreport.exe, and README.txt and LICENSE.txt with CR LF line ends
# (Notepad on Windows 6.0 reads nothing else). The zip's bytes depend on its contents alone: its
# entries in a fixed order, with fixed permissions, the time SOURCE_DATE_EPOCH gives (when set),
# written as UTC, and no owner or other extra fields.
function(copy_with_crlf input output)
  file(READ "${input}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${output}" "${text}")
endfunction()

file(REMOVE_RECURSE "${STAGING}")
file(MAKE_DIRECTORY "${STAGING}")
file(COPY_FILE "${EXE}" "${STAGING}/jackreport.exe")
copy_with_crlf("${README}" "${STAGING}/README.txt")
copy_with_crlf("${LICENSE}" "${STAGING}/LICENSE.txt")
file(CHMOD "${STAGING}/jackreport.exe" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD "${STAGING}/README.txt" "${STAGING}/LICENSE.txt" PERMISSIONS OWNER_READ OWNER_WRITE
  GROUP_READ WORLD_READ)
set(names jackreport.exe README.txt LICENSE.txt)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND touch -d "@$ENV{SOURCE_DATE_EPOCH}" ${names}
    WORKING_DIRECTORY "${STAGING}" COMMAND_ERROR_IS_FATAL ANY)
endif()
file(REMOVE "${OUTPUT}")
# -X: no owner and no extra times; -D: no folder entries. Zip's own times are local ones.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${ZIP_TOOL}" -X -D -q -9 "${OUTPUT}" ${names}
  WORKING_DIRECTORY "${STAGING}" COMMAND_ERROR_IS_FATAL ANY)
