// A small tool over the runner, for the runner's tests:
//   run_driver run WALL_MS PROG ARGS...   runs PROG as the tools do, with the
//       tools' interrupt handling, and prints how it ended;
//   run_driver reserve RESERVE_MIB TOUCH_MIB   maps RESERVE_MIB of memory,
//       touches TOUCH_MIB of it and exits 0 (a large static array mostly
//       untouched).
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/run.hpp"

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "reserve") == 0) {
    const std::size_t reserve = std::strtoul(argv[2], nullptr, 10) << 20, touch = std::strtoul(argv[3], nullptr, 10) << 20;
    void* p = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return 2;
    std::memset(p, 1, touch);
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "run") == 0) {
    return tk::guarded_main("run_driver", 4, [&]() {
      tk::Limits limits;
      limits.wall_ms = std::atol(argv[2]);
      const tk::RunResult r = tk::run(std::vector<std::string>(argv + 3, argv + argc), "", limits);
      std::printf("%s\n", tk::ending_text(r).c_str());
      return r.ending == tk::Ending::exited ? 0 : 1;
    });
  }
  std::fprintf(stderr, "usage: run_driver run WALL_MS PROG ARGS... | run_driver reserve RESERVE_MIB TOUCH_MIB\n");
  return 3;
}
