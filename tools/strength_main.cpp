// pp-strength <task> [script]: how many plausible wrong programs the tests
// of a test script reject, and the tests to add for those they miss.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "tools/lib/cli.hpp"
#include "tools/lib/render.hpp"
#include "tools/lib/strength.hpp"

namespace {

// Measures a test script through tk::strength::measure and prints the result as a report. This
// function supplies the default number of parallel jobs, and main lets the options overwrite it,
// together with the other defaults, before it starts the measurement. While that runs, a callback
// writes progress to standard error, so standard output carries the report alone. An interrupted
// run returns its status without a report.
int available_cores() {
  cpu_set_t set;
  // The affinity mask counts the cores this process may use, not those of the machine: under a
  // taskset of 4 cores out of 16 it gives 4. The call fails where the kernel's mask is larger than
  // cpu_set_t, and the fallback below then answers.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // hardware_concurrency may return 0 when the number is unknown, so at least one job is kept.
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

// The tool's name is worked out separately for guarded_main because app, which gives the name used
// in the messages below, does not exist until the lambda runs.
int main(int argc, char** argv) {
  return tk::guarded_main(tk::tool_name("strength").c_str(), 3, [&]() {
    CLI::App app{
        "Measures how many plausible wrong programs the tests of a test script reject.\n\n"
        "The mutants are made from the single-file source of an accepted program of the package (the\n"
        "fastest on the script's tests, or --program) or of --solution: one change each, of the kinds\n"
        "contestants make (a comparison's strictness, a constant or a bound off by one, a dropped condition\n"
        "or statement, swapped operands, a wrong initial value), made on the source's tokens, never in\n"
        "comments, literals, preprocessor lines or messages. They are compiled as a judge compiles (g++ -g\n"
        "-O2 -std=gnu++23), -j at a time, through a cache (--cache), and each is judged on the script's\n"
        "tests as a submission: its tokens against the reference's answer, under a CPU limit (the slowest\n"
        "time of the accepted programs and of the source itself on a test, x 2, at least 1 s) and a memory\n"
        "limit, up to its first test not accepted.\n"
        "Every mutant all tests accept is then run against the reference on generated inputs inside the\n"
        "package's bounds (pp-gen --shape clean --strict, case i with --seed S+i --size 1+(i mod K)) for\n"
        "--seconds: one told apart is shrunk, and its input is written into --add-to\n"
        "as a new file with the script's 'file' line to add; one never told apart is likely equivalent.\n"
        "The figure: the mutants killed out of those compiled and not likely equivalent.\n"
        "Exit status: 0 measured and no mutant the tests accept was told apart, 1 a mutant the tests accept\n"
        "was told apart (a test to add), 2 the compiler, the cache folder, the reference failing a test or\n"
        "a file that cannot be read or written, 3 usage error or standard output not written; 130, 143,\n"
        "129 after SIGINT, SIGTERM, SIGHUP."};
    tk::cli::setup(app, "strength");
    const std::string me = app.get_name();
    tk::strength::Options o;
    // Set before parsing, so that it stays when -j is absent and is overwritten when it is given.
    o.jobs = available_cores();
    // Plain ints for the parser to fill; they are copied into o once parsing has succeeded.
    int seconds = 60, shrink_seconds = 10;
    app.add_option("task", o.task, "the task: " + tk::task_names())->required()->check(tk::cli::task());
    app.add_option("script", o.script, "the test script (default: the task's own, <room>/package/tests.txt)");
    app.add_option("--solution", o.solution, "SOURCE: mutate this C++ source instead of an accepted program")
        ->check(tk::cli::value());
    app.add_option("--program", o.program, "NAME: the accepted program to mutate (default: the fastest on the tests)")
        ->check(tk::cli::value());
    app.add_option("--add-to", o.add_to, "DIR: where the tests to add are written, as new files (default: none written)")
        ->check(tk::cli::value());
    app.add_option("--cache", o.cache, "DIR: the compiled mutants (default $XDG_CACHE_HOME/pp-strength, or ~/.cache/pp-strength)")
        ->check(tk::cli::value());
    app.add_option("--max-mutants", o.max_mutants, "N: at most N mutants, spread evenly over the source (default 0: all)")
        ->transform(tk::cli::decimal(0, 1000000));
    // The transform bounds the value to a day, 86400 seconds; 0 is allowed and turns the stress
    // off.
    app.add_option("--seconds", seconds, "T: the stress budget for the mutants every test accepts (default 60; 0: none)")
        ->transform(tk::cli::decimal(0, 86400));
    app.add_option("--shrink-seconds", shrink_seconds, "T: at most this long shrinking each input that tells one apart (default 10)")
        ->transform(tk::cli::decimal(0, 86400));
    // K starts at 1 because it is a divisor. With the default 30, case 29 has size 30 and case 30
    // is back at size 1.
    app.add_option("--size", o.size, "K: stress case i has size 1 + (i mod K) (default 30)")->transform(tk::cli::decimal(1, 1000000));
    app.add_option("--seed", o.seed, "S: stress case i has seed S + i (default 1)")->transform(tk::cli::seed());
    // The lower bound is 1, so unlike the memory limit this one has no value that switches it off.
    app.add_option("--time-limit", o.time_limit_ms, "MS: a mutant's CPU time per test (default: the slowest accepted or source run x 2, at least 1000)")
        ->transform(tk::cli::decimal(1, 3600000));
    app.add_option("--memory-limit", o.memory_limit_mb, "MIB: a mutant's peak resident memory (default 1024; 0: none)")
        ->transform(tk::cli::decimal(0, 1048576));
    app.add_option("--bin", o.bin, "DIR: where the task's programs are (default: the tool's own folder)")->check(tk::cli::value());
    app.add_option("--compiler", o.compiler, "CXX: the compiler (default g++)")->check(tk::cli::value());
    app.add_option("-j,--jobs", o.jobs, "N: compiles and runs at once, at most 1024 (default: the cores available)")
        ->transform(tk::cli::decimal(1, 1024));
    if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
    // Tested before the measurement, which can take minutes, so that the time is not spent on a
    // report that cannot be printed.
    if (const std::string why = tk::cli::stdout_closed(); !why.empty()) {
      std::fprintf(stderr, "%s: standard output: %s\n", me.c_str(), why.c_str());
      return 3;
    }
    o.seconds = seconds;
    o.shrink_seconds = shrink_seconds;
    // Descriptor 2 is standard error, where the progress goes; redirecting standard output does
    // not change the choice.
    const bool tty = isatty(2);
    o.progress_every = tty ? 1 : 10;
    bool line_open = false;
    // Captures by reference, so tty, me and line_open must outlive the call to measure, as they do
    // here.
    o.progress = [&](const std::string& line) {
      // The carriage return goes back to the start of the line and the escape sequence clears it,
      // so a shorter text leaves no tail of a longer one. The comma keeps setting line_open inside
      // the if, so it is set only when a line without a newline was written.
      if (tty) std::fprintf(stderr, "\r\033[K%s %s", me.c_str(), line.c_str()), line_open = true;
      else std::fprintf(stderr, "%s %s\n", me.c_str(), line.c_str());
    };
    const tk::strength::Result r = tk::strength::measure(o);
    // Ends the progress line left open on a terminal, so that what follows starts on a line of its
    // own.
    if (line_open) std::fprintf(stderr, "\n");
    if (r.interrupted) return r.status;  // guarded_main says so
    tk::Report report;
    report.status = r.status;
    report.error = r.error;
    // The text is rendered only for a measurement without an error; the status is handed on in
    // both cases, so a found test to add still exits with 1.
    if (r.error.empty()) report.out = tk::render::strength_text(r, tk::cli::text_width());
    return tk::cli::print_report(me, report);
  });
}
