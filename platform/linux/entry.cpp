// Hands the process to the program's wide-character entry point, as the Windows run-time does.
#include <string>
#include <vector>

#include "platform.h"

int main(int argc, char* argv[]) {
  // The program reads no argument, so no character set is assumed: each byte is widened as it is.
  std::vector<std::wstring> arguments;
  for (int i = 0; i < argc; ++i) {
    std::wstring& wide = arguments.emplace_back();
    for (const char* byte = argv[i]; *byte != '\0'; ++byte) {
      wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*byte)));
    }
  }
  std::vector<wchar_t*> wideArgv;
  for (std::wstring& argument : arguments) wideArgv.push_back(argument.data());
  wideArgv.push_back(nullptr);
  wchar_t* noEnvironment[] = {nullptr};
  return wmain(argc, wideArgv.data(), noEnvironment);
}
