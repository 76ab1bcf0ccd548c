// The functions of a library loaded at run time (dlopen), found by name: the sound server's
// client library and alsa-lib are loaded only where they are asked something.
#pragma once

#include <dlfcn.h>

// Sets `function` to the library's function of that name; false when it has none.
template <typename Function>
bool FindFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}
