// pp-side_by_side <task> [file]: every program of the task, and every
// solution given, on one input, their answers next to each other, judged.
#include <cstdio>

#include "tools/lib/cli.hpp"
#include "tools/lib/workflows.hpp"

// Reads a task name, an input and the run options, has tk::side_by_side run the programs on that
// input, and prints its report. The options pass through tk::cli::RunFlags, which
// tk::cli::finish_run_options turns into the line-up of what is to run. All of it happens inside
// tk::guarded_main, the parsing included.
int main(int argc, char** argv) {
  return tk::guarded_main(tk::tool_name("side_by_side").c_str(), tk::exit_usage, [&]() -> int {
    CLI::App app{
        "Runs the programs of a task side by side on one input and judges where they differ.\n\n"
        "Runs every program of the task on the input (the file, or standard input for none or -), shows one\n"
        "row per answer (per case for hexagon) with a column per program and solution, marks the rows that\n"
        "differ and says whether each difference is allowed, then how each run ended, the validator's\n"
        "verdict and each solution's outcome against the reference.\n"
        "Exit status: 0 every difference allowed and every solution's tag met on this input, 1 not,\n"
        "2 the input is malformed (nothing judged), 3 usage error, a program missing, an unreadable\n"
        "input, standard output not written or out of memory; 130, 143, 129 after SIGINT, SIGTERM, SIGHUP."};
    tk::cli::setup(app, "side_by_side");
    std::string task_name, file = "-";
    tk::cli::RunFlags flags;
    tk::SideBySideOptions o;
    app.add_option("task", task_name, "the task: " + tk::task_names())->required()->check(tk::cli::task());
    app.add_option("file", file, "the input (default: standard input)");
    tk::cli::add_run_options(app, flags);
    app.add_flag("--all", o.all, "show every row (default: all rows up to 60, else only differing rows)");
    if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
    const std::string me = app.get_name();
    // Dereferenced without a test for null: the check on the task option has already refused
    // unknown names during parsing.
    const tk::Task& task = *tk::find_task(task_name);
    tk::LineUp lineup;
    // Done before the input is read, so a wrong option is reported without first waiting on
    // standard input.
    if (const std::string err = tk::cli::finish_run_options(task, flags, lineup); !err.empty()) {
      std::fprintf(stderr, "%s: %s\n", me.c_str(), err.c_str());
      return tk::exit_usage;
    }
    std::string input;
    // Nothing is printed here on failure; the tool's name is passed along for that call's own
    // messages.
    if (!tk::task_and_input(me.c_str(), {task_name, file}, "", input)) return tk::exit_usage;
    o.judge = flags.judge;
    o.width = tk::cli::text_width();
    const tk::SideBySideReport r = tk::side_by_side(lineup, input, o);
    return tk::cli::print_report(me, r);
  });
}
