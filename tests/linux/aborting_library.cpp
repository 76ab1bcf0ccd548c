// A library that ends the process as it is loaded: put where the program would load a library
// from, it shows whether the program loads it at all.
#include <cstdlib>

namespace {

struct EndsTheProcess {
  EndsTheProcess() { std::abort(); }
} const endsTheProcess;

}  // namespace
