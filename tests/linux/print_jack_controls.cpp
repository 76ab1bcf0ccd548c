// print_jack_controls FOLDER CARD: the jack controls that the program reads of card CARD from its
// control device in FOLDER (/dev/snd), a line each: "on" or "off", the index and the name, by
// tabs. For the test on a real kernel, which holds them against what its driver made.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "jack_controls.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: print_jack_controls FOLDER CARD\n");
    return 2;
  }
  for (const JackControl& control :
       ReadCardJackControls(argv[1], static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)))) {
    std::printf("%s\t%u\t%s\n", control.on ? "on" : "off", control.index, control.name.c_str());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
