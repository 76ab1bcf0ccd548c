// A library that marks that it was loaded and then ends the process: put where the program
// would load a library from, it shows whether the program loads it at all, and what a library
// that crashes as it loads does to the report. The mark is the empty file that
// JACKREPORT_TEST_LOADED_MARK names.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

struct MarksAndEnds {
  MarksAndEnds() {
    if (const char* const mark = std::getenv("JACKREPORT_TEST_LOADED_MARK")) {
      const int file = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (file >= 0) close(file);
    }
    std::abort();
  }
} const marksAndEnds;

}  // namespace
