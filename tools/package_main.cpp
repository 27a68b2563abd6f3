// pp-package <task> <dir>: writes the task as a problem package a judge
// imports, after checking that its tests are inside the common ground, that the
// accepted programs answer them alike and that every solution meets its tag.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tools/lib/cli.hpp"
#include "tools/lib/language.hpp"
#include "tools/lib/package.hpp"
#include "tools/lib/render.hpp"
#include "tools/lib/run.hpp"

// Turns the command line into one tk::PackageOptions, hands it to tk::make_package and reports
// what came back. CLI11 writes most options straight into the fields of o while parsing; the
// format and the solutions arrive as text and are converted afterwards. Errors in the options
// leave before tk::guarded_main is entered, so the packaging work only starts with a complete set
// of options. The report's lines go to standard output, its problem to standard error, and its
// status becomes the exit status.
int main(int argc, char** argv) {
  CLI::App app{
      "Writes the task as a problem package into DIR (new, or empty, or a package this tool wrote\n"
      "there before), whole or not at all: the statement with the package's bounds, the tests of the\n"
      "test script as data/sample and data/secret (each with a command relative to the package that\n"
      "makes it), the generators that make them again, the strict input validator and the accepted\n"
      "programs as one C++ source each, the task's too-slow programs and your solutions filed by tag,\n"
      "and problem.yaml with a memory limit that fits the accepted programs and the time limit the\n"
      "judge sets. The last component of DIR is the problem's short name.\n"
      "Exit status: 0 written, 1 refused (a test outside the common ground or rejected by the\n"
      "validator, a script without a sample, accepted programs that disagree, a solution that does\n"
      "not meet its tag), 2 the folder (or another run writing it), the compiler or a file failed,\n"
      "3 usage error, 130/143/129 interrupted."};
  tk::cli::setup(app, "package");
  const std::string me = app.get_name();
  tk::PackageOptions o;
  std::vector<std::string> solutions;
  std::string format = "legacy";
  // Positional arguments are filled in the order they are added, so the task has to be registered
  // before the folder.
  app.add_option("task", o.task, "the task: " + tk::task_names())->required()->check(tk::cli::task());
  app.add_option("dir", o.dir, "the package folder; its name is the problem's short name")->required();
  app.add_option("--tests", o.tests,
                 "the test script: lines 'gen TASK OPTIONS', 'file PATH', 'run PROG ARGS...', and 'sample' or "
                 "'secret' before the tests of that group (default: the task's own, " +
                     tk::package_text_dir() + "/TASK/package/tests.txt)")
      ->check(tk::cli::value());
  // Kept as raw SOURCE:TAG text here; the split and the check of the tag wait until parsing is
  // over.
  app.add_option("--solution", solutions,
                 "SOURCE:TAG, a source of your own (" + tk::language_names() +
                     ", run under pypy3 as the judges run it) filed by the verdict it must get: ok (accepted), wa "
                     "(wrong_answer), tl (time_limit_exceeded), re (run_time_error); ml, tl-or-ok and fail in 2025-09 "
                     "only; repeatable")
      ->check(tk::cli::value());
  app.add_option("--statement", o.statement,
                 "the statement, LaTeX with \\problemname and @name@ for the package's bounds (default: the task's "
                 "own, whose explanation of its sample is kept only when that sample is the package's first)")
      ->check(tk::cli::value());
  // Only these two spellings pass the check, which is what lets the conversion after parsing treat
  // everything that is not "legacy" as 2025-09.
  app.add_option("--format", format, "legacy (problemtools, Kattis, DOMjudge) or 2025-09 (BAPCtools); default legacy")
      ->check(CLI::IsMember({"legacy", "2025-09"}));
  app.add_option("--checker", o.checker,
                 "an output validator's C++ source (exit 42 accepted, 43 wrong answer); default: the format's "
                 "own, which compares tokens")
      ->check(tk::cli::value());
  app.add_option("--sources", o.sources,
                 "the folder holding validator.cpp and accepted/*.cpp (default: the build's package/TASK)")
      ->check(tk::cli::value());
  // A status of 0 or more means the run ends here with it; a negative one means the options were
  // taken and the work goes on.
  if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
  o.format = format == "legacy" ? tk::PackageFormat::legacy : tk::PackageFormat::v2025_09;
  for (const std::string& s : solutions) {
    tk::PackageSolution sol;
    // An empty string means the text was understood and sol is filled. The first bad one ends the
    // run, before the package is begun.
    if (const std::string bad = tk::parse_package_solution(s, sol); !bad.empty()) {
      std::fprintf(stderr, "%s: %s\nrun '%s --help' for the options\n", me.c_str(), bad.c_str(), me.c_str());
      return tk::package_usage;
    }
    o.solutions.push_back(sol);
  }
  // An interrupt ends every run going on; the package's temporary folder goes with the report.
  return tk::guarded_main(me.c_str(), tk::package_failed, [&] {
    const tk::PackageReport rep = tk::make_package(o);
    // Printed whatever the status is, so a refused package still shows the lines its report has.
    for (const std::string& line : tk::render::package_lines(rep)) std::printf("%s\n", line.c_str());
    // printf only fills a buffer, so a full disk or a closed pipe may not show until the flush.
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "%s: standard output: %s\n", me.c_str(), std::strerror(errno));
      // Only a success is turned into a failure: with status 1 and a failed flush, the run goes on
      // to print the problem and still returns 1. The cast keeps the lambda's deduced return type
      // int, the same as at its last return.
      if (rep.status == 0) return int(tk::package_failed);
    }
    // After an interrupt the tool says that alone (guarded_main), not what it stopped.
    if (rep.status != 0 && !tk::interrupted()) std::fprintf(stderr, "%s: %s\n", me.c_str(), rep.problem.c_str());
    return rep.status;
  });
}
