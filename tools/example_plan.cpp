// What the main job (scripts/run_examples.sh) needs of the registry and the
// validator where the tools are not built: it takes no CLI11.
//   example_plan                 the registry's listing, as pp-gen --list prints it
//   example_plan TASK FILE       the validator's verdict on FILE, one "verdict\t<line>" per line,
//                                then one "<program>\t<runs|refuses|may refuse>" per program
// Exit status: 0 written, 1 the file could not be read or the output written,
// 2 an unknown task or a wrong number of arguments.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <string>

#include "tools/lib/toolkit.hpp"

namespace {

int put(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "example_plan: standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

std::string plan(const tk::Task& task, const std::string& input) {
  const tk::Verdict v = tk::classify(task, input);
  std::string out;
  std::istringstream lines(tk::verdict_text(v));
  for (std::string line; std::getline(lines, line);) out += "verdict\t" + line + "\n";
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    const int exit = p < v.exit.size() ? v.exit[p] : tk::must_run;
    out += task.programs[p] + "\t" +
           (exit == tk::must_reject ? "refuses" : exit == tk::may_reject ? "may refuse" : "runs") + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 1) return put(tk::program_listing());
    if (argc != 3) {
      std::fprintf(stderr, "example_plan: expected no argument, or a task and a file\n");
      return 2;
    }
    const tk::Task* task = tk::find_task(argv[1]);
    if (task == nullptr) {
      std::fprintf(stderr, "example_plan: unknown task '%s' (%s)\n", argv[1], tk::task_names().c_str());
      return 2;
    }
    std::string input, why;
    if (!tk::read_file(argv[2], input, &why)) {
      std::fprintf(stderr, "example_plan: cannot read %s: %s\n", argv[2], why.c_str());
      return 1;
    }
    return put(plan(*task, input));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "example_plan: out of memory\n");
    return 1;
  }
}
