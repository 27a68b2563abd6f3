// The input validator of a task's problem package, as one file a judge builds:
// the build's amalgamation (scripts/amalgamate.py) puts
// `#define PACKAGE_TASK "<task>"` at its top and inlines the task rules (the
// models, the registry's roster and bounds, the validators) after it. The
// rules are C++20, and g++ before 14 defaults to an older standard, so it
// builds with the one flag the judges give every source:
// Build: g++ -std=gnu++23 validator.cpp
// It reads one input on standard input and exits 42 when the package accepts
// it (what `pp-validate <task> --strict` answers with status 0), else 43 with
// the verdict on standard error. An input that cannot be read, or that does
// not fit in memory, is one line on standard error and status 1, neither
// verdict. With `--constraints_file FILE` it writes, for an input it accepts,
// one line per bound it checks, as BAPCtools' `bt constraints` reads them:
// "<name> <name> <low met> <high met> <least> <greatest> <low> <high>". Other
// arguments are ignored: a judge may pass the package's validator flags.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include "tools/lib/judge.hpp"
#include "tools/package_read.hpp"

#ifndef PACKAGE_TASK
#error "PACKAGE_TASK names the task: the amalgamation defines it at the top of the file"
#endif

int main(int argc, char** argv) {
  const char* const self = "validator";
  const char* constraints = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--constraints_file") == 0) constraints = argv[i + 1];
  const tk::Task* task = tk::find_task_rules(PACKAGE_TASK);
  if (!task) {
    std::fprintf(stderr, "%s: no task %s\n", self, PACKAGE_TASK);
    return 1;
  }
  try {
    std::string input;
    if (const std::string why = read_all(0, input); !why.empty()) {
      std::fprintf(stderr, "%s: cannot read the input: %s\n", self, why.c_str());
      return 1;
    }
    const tk::Verdict v = tk::classify_strict(*task, input);
    if (v.status == tk::inside) {
      if (constraints) {
        std::ofstream out(constraints);
        for (const tk::BoundRead& b : task->reads(input))
          out << b.name << ' ' << b.name << ' ' << b.low_met << ' ' << b.high_met << ' ' << b.least << ' ' << b.greatest
              << ' ' << b.low << ' ' << b.high << '\n';
        if (!out.flush()) {
          std::fprintf(stderr, "%s: cannot write %s\n", self, constraints);
          return 1;
        }
      }
      return 42;
    }
    std::fputs(tk::verdict_text(v).c_str(), stderr);
    return 43;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: the input does not fit in memory\n", self);
    return 1;
  }
}
