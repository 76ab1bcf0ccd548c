/* peak_memory PROGRAM [ARG...]: runs PROGRAM with its output thrown away and prints its peak
 * resident memory in KiB and the page faults it took (those served without reading the disk). Built statically and small: the kernel counts the memory a process had
 * before it became PROGRAM as PROGRAM's own, so the parent must be slight. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return 2;
  printf("%ld %ld\n", usage.ru_maxrss, usage.ru_minflt);
  return 0;
}
