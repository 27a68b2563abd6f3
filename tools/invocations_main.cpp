// pp-invocations <task> <script> --dir DIR: a test set from a test script,
// answered by the reference, and the invocation table of every program and
// solution on every test.
#include <cstdio>

#include "tools/lib/cli.hpp"
#include "tools/lib/workflows.hpp"

// Everything the run depends on is settled before tk::invocations is called: options parsed,
// standard output open, line-up built, script read. A failure in those steps returns early with
// one line on standard error, so no test has been made by then.
int main(int argc, char** argv) {
  return tk::guarded_main(tk::tool_name("invocations").c_str(), tk::exit_not_done, [&]() -> int {
    CLI::App app{
        "Writes a test set from a test script and tables every program's runs on it.\n\n"
        "Reads a test script (standard input for -), one test per line: 'gen <task> [options]', 'file PATH'\n"
        "(a hand-made test) or 'run PROG ARGS...' (the setter's own generator, run twice: it must write the\n"
        "same bytes); 'sample' puts the tests after it in the sample group; blank lines and lines starting\n"
        "with # are skipped. Every test is made and validated first: a test outside the common ground is\n"
        "refused unless its line ends with a comment starting with 'outside'; a malformed one always.\n"
        "The set goes to DIR as 01, 02, ... with the reference's answers beside each (01.a), written\n"
        "beside the earlier set and renamed into place only once whole; only files the tool's manifest\n"
        "lists are ever replaced or removed (and every removal is said).\n"
        "Then every program and every --solution runs on every test, one run at a time, and the table\n"
        "shows per column and test the verdict, the CPU and wall time and the peak memory. A program (or\n"
        "a stand-in in its place) is judged by the verdict: agrees, allowed difference, wrong answer,\n"
        "bad-input error, or how its run ended. A solution is judged as a contestant's against the\n"
        "reference under its limits: ok, wrong answer (answer N), time limit, memory limit, runtime error,\n"
        "output limit, not judged (no answers to hold it to); its tag (PATH:TAG) says what it should get.\n"
        "The table is printed and written as markdown (DIR/invocations.md unless --markdown).\n"
        "Exit status: 0 every program as the verdict asks and every solution's tag met, 1 not, 2 the test\n"
        "set was refused, a test had no answers, a file could not be written or memory ran out (the\n"
        "earlier set is then kept whole), 3 usage error, a program missing, an unreadable script or test\n"
        "file, a line that is not a test line, a --markdown that cannot be written or is a file the run\n"
        "reads or runs (checked before anything is written), or standard output not written; 130, 143,\n"
        "129 after SIGINT, SIGTERM, SIGHUP."};
    tk::cli::setup(app, "invocations");
    const std::string me = app.get_name();
    std::string task_name;
    // CLI11 keeps references to these variables and fills them while parsing, so they are declared
    // before the options that bind to them and must live until tk::cli::parse returns.
    tk::cli::RunFlags flags;
    tk::InvocationsOptions o;
    app.add_option("task", task_name, "the task: " + tk::task_names())->required()->check(tk::cli::task());
    app.add_option("script", o.script, "the test script (- for standard input)")->required();
    app.add_option("--dir", o.dir, "DIR: the folder the test set is written to")->required()->check(tk::cli::value());
    tk::cli::add_run_options(app, flags);
    app.add_option("--markdown", o.markdown, "FILE: where the markdown table goes (default DIR/invocations.md)")
        ->check(tk::cli::value());
    app.footer(tk::gen_usage());
    // A status of 0 or more means the command line has been dealt with (help, version or a usage
    // error) and is the exit status; -1 means carry on.
    if (const int status = tk::cli::parse(app, argc, argv); status >= 0) return status;
    auto fail = [&](const std::string& what) -> int {
      std::fprintf(stderr, "%s: %s\n", me.c_str(), what.c_str());
      return tk::exit_usage;
    };
    // Tested before the script is opened: with descriptor 1 closed, the next file opened could get
    // that number and receive the table.
    if (const std::string why = tk::cli::stdout_closed(); !why.empty()) return fail("standard output: " + why);
    // The dereference needs no null test because the tk::cli::task() check on the option has
    // already refused names that find_task does not know.
    const tk::Task& task = *tk::find_task(task_name);
    tk::LineUp lineup;
    // Comes before the script is read, so a bad option is reported without first waiting for a
    // script typed on standard input.
    if (const std::string err = tk::cli::finish_run_options(task, flags, lineup); !err.empty()) return fail(err);
    std::string why;
    if (!tk::read_file(o.script, o.text, &why))
      return fail("cannot read " + (o.script == "-" ? std::string("standard input") : o.script) + ": " + why);
    // Copied only now because finish_run_options sets the way of comparing in flags.judge; an
    // earlier copy would miss it.
    o.judge = flags.judge;
    o.width = tk::cli::text_width();
    const tk::InvocationsReport r = tk::invocations(lineup, o);
    // The report's own status becomes the exit status, unless standard output could not be
    // written, which gives 3.
    return tk::cli::print_report(me, r);
  });
}
