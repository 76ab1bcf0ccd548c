// Hands the process to the program's wide-character entry point, as the Windows run-time does.
#include "platform.h"

int main() {
  // The program reads no argument and no variable through its entry point, so none is copied or
  // widened for it.
  wchar_t* none[] = {nullptr};
  return wmain(0, none, none);
}
