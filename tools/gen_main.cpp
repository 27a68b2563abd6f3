// pp-gen <task> [options]: prints one generated input of the task.
#include <cstdio>
#include <string>

#include "tools/lib/cli.hpp"

int main(int argc, char** argv) {
  CLI::App app{"Prints one generated input of the task. The same arguments give the same bytes everywhere."};
  tk::cli::setup(app, "gen");
  tk::GenOptions o;
  tk::cli::GenFlags flags;
  tk::cli::add_gen_options(app, o, flags);
  app.footer(tk::gen_usage());
  if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
  if (const std::string err = tk::cli::finish_gen_options(app, o, flags); !err.empty()) {
    std::fprintf(stderr, "%s: %s\nrun '%s --help' for the options\n", app.get_name().c_str(), err.c_str(),
                 app.get_name().c_str());
    return 3;
  }
  const std::string text = tk::generate(o);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror((app.get_name() + ": standard output").c_str());
    return 1;
  }
  return 0;
}
