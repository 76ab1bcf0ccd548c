#!/usr/bin/env python3
"""benchmark_job_floor.py TRACE REPORT [RUNTIME_FLOOR]: writes on standard output the C source of
the job's own floor for one row of the benchmark: a program that makes the system calls the
report made there (TRACE, as `strace -f -o TRACE -e
trace=openat,read,close,getdents64,newfstatat,readlinkat,ioctl,write` wrote them), each with the
same path, flags and sizes, and writes the report's bytes (REPORT) in one call. No program doing
the job with the same C library and its loader does less; the loader's own calls (its cache and
the libraries it maps) are left out, since the floor's own loader makes them too, as is the
report's write, which the floor makes once with all of it. With RUNTIME_FLOOR
(benchmark_runtime_floor.cpp), the C++ source of the same job run from that floor's entry, which
starts the C++ run-time as jackreport does."""

import re
import sys

CALL = re.compile(r"^(?:\d+ +)?(\w+)\((.*)\) += (-?\d+)")
PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')  # a quoted path, escapes and all
LOADERS = ("/etc/ld.so", "/lib/", "/lib64/", "/usr/lib/", "/usr/lib64/")


def quoted(argument):
    """The text of a quoted strace argument, its escapes read."""
    return bytes(argument[1:-1], "latin-1").decode("unicode_escape").encode("latin-1")


def c_bytes(data):
    return '"' + "".join(f"\\x{byte:02x}" for byte in data) + '"'


def main(trace_path, report_path, runtime_floor=None):
    fds = {}  # the traced descriptor, by the number the trace gave it, to the replay's slot
    slots = 0
    loader_fds = set()
    steps = []
    for line in open(trace_path, encoding="latin-1"):
        match = CALL.match(line)
        if not match:
            continue
        name, arguments, result = match.group(1), match.group(2), int(match.group(3))
        if name == "openat":
            path = PATH.search(arguments).group(0)
            flags = arguments.split(", ")[2]
            if quoted(path).decode("latin-1").startswith(LOADERS):
                if result >= 0:
                    loader_fds.add(result)
                continue
            slot = slots
            slots += 1
            if result >= 0:
                fds[result] = slot
            steps.append(f"fds[{slot}] = open({c_bytes(quoted(path))}, {flags.replace('|', ' | ')});")
        elif name == "newfstatat":
            path = PATH.search(arguments)
            if path and quoted(path.group(0)):
                steps.append(f"stat({c_bytes(quoted(path.group(0)))}, &status);")
        elif name == "readlinkat":
            # A link in a folder the report listed, by its name there.
            fd = int(arguments.split(",")[0])
            path = PATH.search(arguments)
            if fd in fds and path:
                size = int(arguments.rsplit(", ", 1)[1])
                steps.append(f"syscall(SYS_readlinkat, fds[{fds[fd]}], "
                             f"{c_bytes(quoted(path.group(0)))}, buffer, {size});")
        elif name in ("read", "getdents64", "close", "ioctl"):
            fd = int(arguments.split(",")[0].rstrip(")"))
            if fd in loader_fds:
                if name == "close":
                    loader_fds.discard(fd)
                continue
            if fd not in fds:
                continue
            slot = fds[fd]
            if name == "read":
                size = int(arguments.rsplit(", ", 1)[1])
                steps.append(f"read(fds[{slot}], buffer, {size});")
            elif name == "getdents64":
                size = int(arguments.rsplit(", ", 1)[1])
                steps.append(f"syscall(SYS_getdents64, fds[{slot}], buffer, {size});")
            elif name == "ioctl":
                request = arguments.split(", ")[1]
                steps.append(f"ioctl(fds[{slot}], {request if request.startswith('0x') else '0'}, buffer);")
            else:
                steps.append(f"close(fds[{slot}]);")
                del fds[fd]
    report = open(report_path, "rb").read()
    print("/* The job's floor of one benchmark row, written by benchmark_job_floor.py. */")
    if not runtime_floor:
        print("#define _GNU_SOURCE")
    print("#include <fcntl.h>\n#include <sys/ioctl.h>\n#include <sys/stat.h>\n"
          "#include <sys/syscall.h>\n#include <unistd.h>\n")
    print("static char buffer[1 << 20];")
    print("static int Job(void) {" if runtime_floor else "int main(void) {")
    print(f"  int fds[{max(slots, 1)}];")
    print("  struct stat status;")
    for step in steps:
        print("  " + step)
    print(f"  static const char report[] = {c_bytes(report)};")
    print("  return write(1, report, sizeof report - 1) < 0;")
    print("}")
    if runtime_floor:
        # The floor's entry, with the job in place of its empty one.
        entry = open(runtime_floor, encoding="utf-8").read()
        print(re.sub(r"static int Job\(\) \{ return 0; \}\n", "", entry))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
