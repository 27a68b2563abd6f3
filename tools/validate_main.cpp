// pp-validate <task> [file] [--strict]: says whether an input is well-formed
// and whether all of the task's programs must print the same bytes for it;
// --strict adds the problem package's layout, bounds and rules.
#include <cstdio>
#include <new>
#include <string>

#include "tools/lib/cli.hpp"
#include "tools/lib/status.hpp"

// Turns one input of a task into a printed verdict and an exit status. The command line picks the
// task, the input and the mode; the input is read whole into one string, and a single classify
// call judges it. The verdict's text goes to standard output and its status becomes the exit
// status, unless an earlier step or the final flush fails.
int main(int argc, char** argv) {
  return tk::guarded_main(tk::tool_name("validate").c_str(), tk::exit_usage, [&]() -> int {
    CLI::App app{
        "Says whether an input of a task is well-formed and inside its programs' common ground.\n\n"
        "Reads one input of the task (the file, or standard input for none or -) and prints one or two\n"
        "lines: whether it is well-formed, whether it is inside (all the task's programs must print the\n"
        "same bytes) or outside, and if outside, the first point that takes it there and which programs\n"
        "that frees (a second line names the next such point).\n"
        "With --strict the input must also be what the task's problem package accepts: laid out exactly as\n"
        "the tools' writer lays it out (single spaces, a line feed at the end of every line, no '+', no\n"
        "leading zeros, nothing more), within the package's bounds and rules; the first point that breaks\n"
        "them is one line, \"strict: <where>: <what>\", with status 1.\n"
        "Exit status: 0 inside, 1 well-formed but outside (with --strict: or outside the package), 2 malformed,\n"
        "3 usage error, unreadable file, "
        "an input too large for memory, or standard output not written; 130, 143, 129 after SIGINT, SIGTERM, SIGHUP."};
    tk::cli::setup(app, "validate");
    // CLI11 keeps references to these variables and fills them during parsing, so they must
    // outlive the parse call; file stays "-" when the argument is absent.
    std::string task_name, file = "-";
    app.add_option("task", task_name, "the task: " + tk::task_names())->required()->check(tk::cli::task());
    app.add_option("file", file, "the input (default: standard input)");
    bool strict = false;
    app.add_flag("--strict", strict, "also hold the input to the problem package's layout, bounds and rules");
    // Zero also ends the run here; only a negative status means carry on.
    if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
    std::string input;
    tk::Verdict v;
    // Covers both reading and classifying, since either can exhaust memory; v and input are
    // declared outside because v is used afterwards.
    try {
      const tk::Task* task = tk::task_and_input(app.get_name().c_str(), {task_name, file}, "", input);
      // Must precede the dereference below.
      if (!task) return tk::exit_usage;
      v = strict ? tk::classify_strict(*task, input) : tk::classify(*task, input);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "%s: out of memory reading or checking %s\n", app.get_name().c_str(),
                   file == "-" ? "standard input" : file.c_str());
      return tk::exit_usage;
    }
    std::fputs(tk::verdict_text(v).c_str(), stdout);
    // Output is buffered, so a full disk may show only at this flush; without the check, the run
    // could exit 0 with its verdict lost.
    if (std::fflush(stdout) != 0) {
      std::perror((app.get_name() + ": standard output").c_str());
      return tk::exit_usage;
    }
    return v.status;
  });
}
