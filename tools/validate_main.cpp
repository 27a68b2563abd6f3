// validate <task> [file]: says whether an input is well-formed and whether all
// of the task's programs must print the same bytes for it.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"

namespace {

const char* usage =
    "validate <task> [file]\n"
    "  Reads one input of the task (from the file, or standard input) and prints one or two\n"
    "  lines: whether it is well-formed, whether it lies where all the task's programs must\n"
    "  print the same bytes, and if not, the first point that takes it outside and which\n"
    "  programs that affects (a second line names the next such point).\n"
    "  Exit status: 0 inside, 1 well-formed but outside, 2 malformed, 3 usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::printf("%s  tasks: %s\n", usage, tk::task_names().c_str());
      return 0;
    }
  std::string input;
  const tk::Task* task = tk::task_and_input("validate", args, usage, input);
  if (!task) return 3;
  const tk::Verdict v = tk::classify(*task, input);
  std::fputs(tk::verdict_text(v).c_str(), stdout);
  return v.status;
}
