// pp-gen <task> [options]: prints one generated input of the task.
// pp-gen --list, pp-gen --limits: the registry's programs and the rooms'
// bounds, one per line, for the scripts.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tools/lib/cli.hpp"
#include "tools/lib/status.hpp"

namespace {

// Writes the whole text and turns the outcome into the exit status, so both the listings and the
// generated input report a failed write alike.
int put(const std::string& text, const std::string& me) {
  // The flush is part of the test because stdout is buffered: on a full disk fwrite can accept
  // every byte and the error shows only when the buffer is written out. A short write skips the
  // flush, which leaves errno as fwrite set it.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: standard output: %s\n", me.c_str(), std::strerror(errno));
    return tk::exit_failed;
  }
  return tk::exit_held;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Prints one generated input of a task.\n\n"
      "The same arguments give the same bytes everywhere.\n"
      "A clean request that no input within the programs' bounds meets (--n beyond a program's table)\n"
      "and a request of more than " + std::to_string(tk::max_gen_tokens) +
          " tokens (about 2 GB) are refused. An option the shape\n"
      "cannot honour (more edges than a simple graph holds) is lowered, and said so on standard error.\n"
      "Exit status: 0 written, 1 out of memory or standard output not written, 3 usage error or\n"
      "refused request."};
  tk::cli::setup(app, "gen");
  const std::string me = app.get_name();
  bool list = false, limits = false;
  // Both flags are registered although the lone forms are answered before parsing, so that the
  // parser knows them and a mixed call gets the message below.
  app.add_flag("--list", list, "print the programs of every task (task, program, program or companion, flush or buffer) and exit");
  app.add_flag("--limits", limits, "print the bounds of the programs' limits headers (name, value) and exit");
  // The listings take no task: they are answered before the task is required.
  if (argc == 2 && (!std::strcmp(argv[1], "--list") || !std::strcmp(argv[1], "--limits")))
    return put(!std::strcmp(argv[1], "--list") ? tk::program_listing() : tk::limits_listing(), me);
  tk::GenOptions o;
  tk::cli::GenFlags flags;
  tk::cli::add_gen_options(app, o, flags);
  app.footer(tk::gen_usage());
  // A negative status means carry on; zero or more ends the run with that status.
  if (const int status = tk::cli::parse(app, argc, argv, tk::exit_failed); status >= 0) return status;
  // The lone forms have already returned, so this catches mixtures such as --list --limits, where
  // argc is 3.
  if (list || limits) {
    std::fprintf(stderr, "%s: --list and --limits take no other argument\n", me.c_str());
    return tk::exit_usage;
  }
  try {
    if (const std::string err = tk::cli::finish_gen_options(app, o, flags); !err.empty()) {
      std::fprintf(stderr, "%s: %s\n", me.c_str(), err.c_str());
      return tk::exit_usage;
    }
    std::vector<std::string> lowered;
    // The text is complete in memory before its first byte is written, so running out of memory
    // here leaves standard output empty, not cut short.
    const std::string text = tk::generate(o, lowered);
    for (const std::string& line : lowered) std::fprintf(stderr, "%s: %s\n", me.c_str(), line.c_str());
    return put(text, me);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory while generating the input\n", me.c_str());
    return tk::exit_failed;
  }
}
