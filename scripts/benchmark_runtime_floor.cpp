// The benchmark's floor of a C++ program: a program that does nothing but what starts the C++
// run-time as jackreport holds it (its allocation and its exceptions, linked in), linked as
// jackreport is. benchmark_job_floor.py writes the job's floor with this entry too.
#include <new>
#include <string>
#include <vector>

static int Job() { return 0; }

int main(int argc, char** argv) {
  try {
    std::vector<std::string> arguments;
    if (argc > 1) arguments.emplace_back(argv[1]);
    return Job() + static_cast<int>(arguments.size());
  } catch (const std::bad_alloc&) {
    return 2;
  }
}
