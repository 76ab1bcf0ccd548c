// The entries of a folder, listed with the kernel's own call: the card folders of /proc/asound,
// the drop-in folders of ALSA's configuration.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "interrupted_calls.h"

// Calls `takeEntry` with the name and type (DT_REG, DT_LNK, ...; DT_UNKNOWN where the file
// system does not say) of every entry of the folder, and the folder's descriptor (for calls on
// the entry by its name alone, as readlinkat makes), read with the kernel's own listing call
// into one buffer: a directory stream would also ask the folder's size and allocate a buffer for
// it, for the few dozen names a folder here has. Nothing where it cannot be opened.
template <typename TakeEntry>
void ForEachFolderEntry(const char* folder, TakeEntry takeEntry) {
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  constexpr std::size_t kLengthAt = offsetof(dirent64, d_reclen);
  constexpr std::size_t kTypeAt = offsetof(dirent64, d_type);
  constexpr std::size_t kNameAt = offsetof(dirent64, d_name);
  alignas(dirent64) char buffer[8192];
  for (;;) {
    // The raw call: the C library's wrapper would be one more symbol to bind at every start.
    const long got =
        RetriedAfterInterrupts([&] { return syscall(SYS_getdents64, fd, buffer, sizeof buffer); });
    if (got <= 0) break;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      // Each record: its entry's inode and offset, its own length, the type, the name.
      unsigned short length;
      std::memcpy(&length, buffer + at + kLengthAt, sizeof length);
      if (length <= kNameAt || at + length > static_cast<std::size_t>(got)) break;
      const char* const name = buffer + at + kNameAt;
      const auto type = static_cast<unsigned char>(buffer[at + kTypeAt]);
      takeEntry(std::string_view(name, strnlen(name, length - kNameAt)), type, fd);
      at += length;
    }
  }
  close(fd);
}
