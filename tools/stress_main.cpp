// pp-stress <task> --count N --seed S --size K: generated cases, every
// program and solution judged on each, the first failure shrunk and saved
// with the commands that show it again.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "tools/lib/cli.hpp"
#include "tools/lib/workflows.hpp"

namespace {

// Prepares a stress run from the command line, lets tk::stress carry it out and prints its report.
// The defaults for shape and planted points depend on which options were given, so they are
// settled in two steps: first values before parsing, corrections after it. A chain of checks then
// shares one error string and stops at the first problem, so that nothing is generated or run with
// bad options. Progress goes to standard error while the cases run.
int available_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

// The defaults told here for --shape and --bad are decided by code in main, so the two have to be
// changed together.
const char* const about =
    "Runs the programs of a task on generated cases until one breaks the verdict, and shrinks it.\n\n"
    "Case i (0-based) is the input of `pp-gen <task> --seed S+i --size 1+(i mod K)` with the gen options\n"
    "given (by default --shape mixed --bad 5: a shape drawn per test case, and now and then a point\n"
    "the programs must reject; with --shape clean or a --solution, --bad is 0 unless given, and with a\n"
    "--solution the shape is clean unless given). Every program runs on it and must do what the\n"
    "validator's verdict asks. A --solution runs only on the cases every program accepts, judged\n"
    "against the reference under its limits; the run stops at the first case where a solution gets\n"
    "an outcome its tag does not allow (any failure for ok).\n"
    "Cases run in parallel (-j); the failure reported is the first in case order, whatever -j.\n"
    "It is shrunk within --shrink-runs and --shrink-seconds, saved (--out; an existing file of the\n"
    "default name is never replaced: a new name is taken), and the commands that show it again are\n"
    "printed with every option that decides the outcome.\n"
    "Exit status: 0 every case held and every solution's tag met, 1 a violation (reproducer saved)\n"
    "or a tag not met, 2 a violation whose reproducer could not be written, 3 usage error, a program\n"
    "missing, an --out that is not a regular file or is a program the run runs (checked before any\n"
    "case runs), a program or solution that cannot be executed (nothing shrunk or saved), standard\n"
    "output not written or out of memory; 130, 143, 129 after SIGINT, SIGTERM, SIGHUP.";

}  // namespace

int main(int argc, char** argv) {
  return tk::guarded_main(tk::tool_name("stress").c_str(), tk::exit_usage, [&]() -> int {
    CLI::App app{about};
    tk::cli::setup(app, "stress");
    const std::string me = app.get_name();
    tk::StressOptions o;
    // The values for a run without --shape, --bad or --solution; they are set before parsing so
    // that given options overwrite them.
    o.base.shape = "mixed";
    o.base.bad = 5;
    o.jobs = available_cores();
    tk::cli::GenFlags gen_flags;
    tk::cli::RunFlags flags;
    int shrink_seconds = 60;
    app.add_option("--count", o.count, "N: the number of cases (default 100)")->transform(tk::cli::decimal(0, 1000000000));
    // Has to come before the get_option calls below, since CLI11 throws when asked for an option
    // that is not registered.
    tk::cli::add_gen_options(app, o.base, gen_flags);
    tk::cli::add_run_options(app, flags);
    app.add_option("--out", o.out_file, "FILE: where the reproducer goes, replaced if there (default "
                                        "stress-<task>-<seed>.txt, or a new name when that is taken)")
        ->check(tk::cli::value());
    app.add_option("--shrink-runs", o.shrink_runs, "R: at most this many trial inputs while shrinking (default 3000)")
        ->transform(tk::cli::decimal(0, 100000000));
    app.add_option("--shrink-seconds", shrink_seconds, "T: at most this many seconds shrinking (default 60)")
        ->transform(tk::cli::decimal(0, 86400));
    app.add_option("-j,--jobs", o.jobs, "N: cases run at once, at most 1024 (default: the cores available)")
        ->transform(tk::cli::decimal(1, 1024));
    app.get_option("--shape")->description("the shape (default mixed, or clean with a --solution; the shapes per task below)");
    app.get_option("--bad")->description(
        "percent chance of one planted point the programs reject (default 5, or 0 with --shape clean or a --solution)");
    // The generator's own default shape is not this tool's.
    std::string usage = tk::gen_usage();
    // Matches the exact words of the generator's usage text. If they are not found there, the text
    // is shown unchanged and still calls clean the default.
    if (const std::size_t at = usage.find("clean (the default)"); at != std::string::npos)
      usage.replace(at, std::strlen("clean (the default)"), "clean");
    app.footer(usage);
    if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
    auto fail = [&](const std::string& what) -> int {
      std::fprintf(stderr, "%s: %s\n", me.c_str(), what.c_str());
      return tk::exit_usage;
    };
    if (const std::string why = tk::cli::stdout_closed(); !why.empty()) return fail("standard output: " + why);
    // Known only after parsing, which is why the two defaults below cannot be set at the top.
    const bool with_solutions = !flags.lineup.solutions.empty();
    // count() tells an option left out from one given with the default value, so an explicit
    // --shape mixed stays even with a solution.
    if (with_solutions && app.get_option("--shape")->count() == 0) o.base.shape = "clean";
    // Must follow the line above, since it looks at the shape finally chosen. A --solution with
    // --shape mixed still gets 0, while --shape clean --bad 7 keeps 7.
    if ((o.base.shape == "clean" || with_solutions) && app.get_option("--bad")->count() == 0) o.base.bad = 0;
    std::string err = tk::cli::finish_gen_options(app, o.base, gen_flags);
    const tk::Task& task = *tk::find_task(o.base.task);
    // The last case uses seed + count - 1. Subtracting from the maximum keeps the test itself from
    // wrapping: with 100 cases the largest seed allowed is UINT64_MAX - 99. A count of 0 is left
    // out because count - 1 would become the largest unsigned value and every seed above 0 would
    // be refused.
    if (err.empty() && o.count > 0 && o.base.seed > UINT64_MAX - (unsigned long long)(o.count - 1))
      err = "--seed " + std::to_string(o.base.seed) + " with --count " + std::to_string(o.count) +
            " would pass the largest seed, 2^64 - 1";
    tk::LineUp lineup;
    if (err.empty()) err = tk::cli::finish_run_options(task, flags, lineup);
    // Recorded before the next line fills in a name, after which a given name and a default one
    // look the same.
    o.out_given = !o.out_file.empty();
    // For the task hexagon and seed 7 this gives stress-hexagon-7.txt.
    if (o.out_file.empty()) o.out_file = "stress-" + task.name + "-" + std::to_string(o.base.seed) + ".txt";
    o.judge = flags.judge;
    if (err.empty()) err = tk::cli::cannot_write(o.out_file);
    // Needs the finished line-up, because the output file is compared with the programs the run
    // will execute.
    if (err.empty()) err = tk::stress_target_problem(lineup, o);
    if (!err.empty()) return fail(err);
    o.judge_args = tk::cli::judge_args(flags);
    o.shrink_seconds = shrink_seconds;
    o.tools_dir = tk::self_dir();
    o.width = tk::cli::text_width();
    const bool tty = isatty(2);
    o.progress_every = tty ? 1 : 10;
    bool line_open = false;
    o.progress = [&](const std::string& line) {
      // The line is rewritten in place without an erase code; the three spaces cover the end of a
      // previous text that was up to three characters longer.
      if (tty) std::fprintf(stderr, "\r%s %s   ", me.c_str(), line.c_str()), line_open = true;
      else std::fprintf(stderr, "%s %s\n", me.c_str(), line.c_str());
    };
    const tk::StressReport r = tk::stress(lineup, o);
    // Moves off the rewritten line, which has no newline yet, before the report is printed.
    if (line_open) std::fprintf(stderr, "\n");
    return tk::cli::print_report(me, r);
  });
}
