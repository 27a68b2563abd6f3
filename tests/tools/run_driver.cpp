// A small tool over the runner, and stand-ins of known behaviour, for the
// runner's tests:
//   run_driver run WALL_MS PROG ARGS...   runs PROG as the tools do, with the
//       tools' interrupt handling, and prints how it ended;
//   run_driver stack STACK_MIB PROG ARGS...   runs PROG with that stack and
//       prints its output, or how it ended when it did not exit 0;
//   run_driver reserve RESERVE_MIB TOUCH_MIB   maps RESERVE_MIB of memory,
//       touches TOUCH_MIB of it and exits 0 (a large static array mostly
//       untouched); a refused map is one line on standard error and exit 2;
//   run_driver burn CPU_MS   spins until it has used CPU_MS of CPU time;
//   run_driver seek   sizes its standard input with fstat, maps it, seeks to
//       its end and back and reads it, and prints "regular SIZE" and the
//       first line, as a contestant's fast reader does.
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/run.hpp"

namespace {

int reserve(std::size_t reserve_mib, std::size_t touch_mib) {
  void* p = mmap(nullptr, reserve_mib << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    std::fprintf(stderr, "run_driver: cannot map %zu MiB: %s\n", reserve_mib, std::strerror(errno));
    return 2;
  }
  std::memset(p, 1, touch_mib << 20);
  return 0;
}

int burn(long cpu_ms) {
  for (;;) {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    if (t.tv_sec * 1000 + t.tv_nsec / 1000000 >= cpu_ms) return 0;
  }
}

int seek() {
  struct stat st;
  if (fstat(0, &st) != 0 || !S_ISREG(st.st_mode)) return std::printf("not a regular file\n"), 1;
  if (lseek(0, 0, SEEK_END) != st.st_size || lseek(0, 0, SEEK_SET) != 0) return std::printf("not seekable\n"), 1;
  const std::size_t size = std::size_t(st.st_size);
  const void* map = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, 0, 0) : nullptr;
  if (map == MAP_FAILED) return std::printf("cannot map\n"), 1;
  std::string read_back(size, '\0');
  if (read(0, read_back.data(), size) != ssize_t(size)) return std::printf("short read\n"), 1;
  const std::string mapped(static_cast<const char*>(map), size);
  if (mapped != read_back) return std::printf("the map differs from the read\n"), 1;
  std::printf("regular %zu %s\n", size, mapped.substr(0, mapped.find('\n')).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc == 4 && mode == "reserve") return reserve(std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10));
  if (argc == 3 && mode == "burn") return burn(std::atol(argv[2]));
  if (argc == 2 && mode == "seek") return seek();
  if (argc >= 4 && (mode == "run" || mode == "stack")) {
    return tk::guarded_main("run_driver", 4, [&]() {
      tk::Limits limits;
      limits.wall_ms = mode == "run" ? std::atol(argv[2]) : 20000;
      if (mode == "stack") limits.stack_mb = std::atol(argv[2]);
      const tk::RunResult r = tk::run(std::vector<std::string>(argv + 3, argv + argc), "", limits);
      std::fputs((mode == "stack" && r.ending == tk::Ending::exited ? r.out : tk::ending_text(r) + "\n").c_str(), stdout);
      return r.ending == tk::Ending::exited ? 0 : 1;
    });
  }
  std::fprintf(stderr,
               "usage: run_driver run WALL_MS PROG ARGS... | stack STACK_MIB PROG ARGS... | reserve RESERVE_MIB "
               "TOUCH_MIB | burn CPU_MS | seek\n");
  return 3;
}
