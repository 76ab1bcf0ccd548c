// Hands the process to the program's wide-character entry point, as the Windows run-time does.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform.h"

int main(int argc, char* argv[]) {
  std::vector<std::wstring> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::string narrow(argv[i]);
    arguments.emplace_back(narrow.begin(), narrow.end());
  }
  std::vector<wchar_t*> wideArgv;
  for (std::wstring& argument : arguments) wideArgv.push_back(argument.data());
  wideArgv.push_back(nullptr);
  wchar_t* noEnvironment[] = {nullptr};
  return wmain(argc, wideArgv.data(), noEnvironment);
}
