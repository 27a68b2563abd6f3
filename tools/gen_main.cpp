// gen <task> [options]: prints one generated input of the task.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(tk::gen_usage().c_str(), stdout);
      return 0;
    }
  tk::GenOptions o;
  const std::string err = tk::parse_gen_args(args, o);
  if (!err.empty()) {
    std::fprintf(stderr, "gen: %s\n%s", err.c_str(), tk::gen_usage().c_str());
    return 3;
  }
  const std::string text = tk::generate(o);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
