// The tools' one argument parser (CLI11) and the conventions they share:
// decimal numbers only, every range refused rather than clamped, usage errors
// on standard error with status 3, --help on standard output with status 0,
// --version from the project's version.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "tools/lib/lineup.hpp"
#include "tools/lib/toolkit.hpp"
#include "tools/lib/workflows.hpp"

namespace tk::cli {

// An application named after the tool's installed command, with --version.
void setup(CLI::App& app, const std::string& tool);

// Parses the arguments; returns -1 to go on, or the status to exit with after
// printing the help or version (0; write_failed, with one line on standard
// error, when standard output cannot take it) or a usage error (3).
int parse(CLI::App& app, int argc, char** argv, int write_failed = 3);
// The same for arguments held in a vector (without the command name); a usage
// error is returned as its message instead of being printed.
std::string parse(CLI::App& app, std::vector<std::string> args, int& status);

// A decimal integer in lo..hi: no octal, hexadecimal or exponent, and a value
// outside the range is refused with the range named.
CLI::Validator decimal(long long lo, long long hi);
// "lo..hi", as the range errors name it.
std::string fmt_range(long double lo, long double hi);
// A decimal seed in 0..2^64 - 1.
CLI::Validator seed();
// A value that is not the next option (a forgotten value is named as missing).
CLI::Validator value();
// One of the task names.
CLI::Validator task();

// Where the generator's options land while parsing.
struct GenFlags {
  std::string task;
  std::vector<std::pair<std::string, long long>> extra;  // every task option, -1 unless given
};

// Adds the task positional (into flags.task) and the generator's options
// (--seed, --size, --shape, --bad and every task's own) to `app`.
void add_gen_options(CLI::App& app, GenOptions& o, GenFlags& flags, bool with_task = true);
// After parsing: the task's own options into o.extra, checking that the task
// takes each option given and the shape named. Returns "" or an error.
std::string finish_gen_options(const CLI::App& app, GenOptions& o, const GenFlags& flags);

// The width prose is wrapped to: the terminal's on standard output, 80 when
// it is not a terminal.
std::size_t text_width();
// `text` after `head`, its words wrapped at `width`, later lines indented to
// the width of `head` (or `indent` when given); every line ends with '\n'.
std::string wrap(const std::string& head, const std::string& text, std::size_t width, int indent = -1);

// Why standard output cannot be written to, checked before any work: a
// closed descriptor ("" when open).
std::string stdout_closed();

// The options of every tool that runs programs, declared once with their
// units and defaults: the line-up (--bin, --program, --programs, --solution,
// --answers), a solution's limits (--time-limit CPU ms, --memory-limit MiB,
// --stack-limit MiB, --memory-rule, --output-limit MiB), the programs' wall
// bound (--timeout ms) and the comparison (--exact, --checker).
struct RunFlags {
  LineUpRequest lineup;
  JudgeOptions judge;
  bool exact = false;
};
void add_run_options(CLI::App& app, RunFlags& flags);
// After parsing: the comparison chosen and the line-up made. Returns "" or a
// usage error.
std::string finish_run_options(const Task& task, RunFlags& flags, LineUp& lineup);
// " --time-limit 1000 --memory-limit 256 ..." (every judging option that is
// not its default, and the time limit always) for the printed commands.
std::string judge_args(const RunFlags& flags);

// The folder a file lands in must exist and be writable: "" or why not.
std::string cannot_write(const std::string& path);

// Prints a workflow's report: its text on standard output, its error as one
// line "<tool>: <error>" on standard error; returns its status, or 3 (one
// line) when standard output could not be written.
int print_report(const std::string& tool, const Report& report);

}  // namespace tk::cli
