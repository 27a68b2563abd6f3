/*
 * Gives the command-line tools one way to declare options, check values, word usage errors and
 * report to standard output. A tool calls setup, adds its own options and those of
 * add_run_options, then parses; finish_run_options afterwards turns the filled RunFlags into a way
 * of comparing and a line-up. The validators run inside CLI11's parse, so their messages come out
 * through usage_message as one line. RunFlags is the shared state: the options hold references
 * into it, so it must outlive the parse.
 */
#include "tools/lib/cli.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <iostream>

namespace tk::cli {

namespace {

// CLI11 converts integers with base detection, so "010" would read as 8:
// the validator strips leading zeros after checking the digits.
std::string strict_decimal(std::string& s, long double lo, long double hi, bool allow_minus) {
  // Catches an option name taken as the value, as when the real value was forgotten, before it is
  // called a bad number.
  if (s.rfind("--", 0) == 0) return "needs a value (found the option " + s + ")";
  std::size_t i = 0;
  const bool neg = !s.empty() && s[0] == '-';
  if (neg || (!s.empty() && s[0] == '+')) i = 1;
  // Refuses an empty string, a lone sign, anything but digits after the sign, and any minus where
  // negatives are not allowed, even "-0".
  if (i == s.size() || s.find_first_not_of("0123456789", i) != std::string::npos || (neg && !allow_minus))
    return "'" + s + "' is not a " + std::string(allow_minus ? "" : "non-negative ") + "decimal integer";
  std::size_t first = s.find_first_not_of('0', i);
  std::string digits = first == std::string::npos ? "0" : s.substr(first);
  // Summed in floating point so that a very long string of digits cannot overflow an integer
  // before the range test.
  long double v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  if (neg) v = -v;
  // 20 digits is the length of 2^64-1, the largest bound used here; anything longer is out of
  // range whatever its value.
  if (digits.size() > 20 || v < lo || v > hi) return "'" + s + "' is outside " + fmt_range(lo, hi);
  // The text is rewritten for CLI11 to convert: "+010" becomes "10", "-007" becomes "-7" and "-0"
  // becomes "0". This takes effect only when the validator is attached with transform, as check
  // discards changes.
  s = (neg && digits != "0" ? "-" : "") + digits;
  return "";
}

}  // namespace

// Prints whole numbers without a fraction, for example "1..86400000"; the text serves both the
// help and the out-of-range message.
std::string fmt_range(long double lo, long double hi) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.0Lf..%.0Lf", lo, hi);
  return buf;
}

void setup(CLI::App& app, const std::string& tool) {
  // The name set here also starts the error lines that parse and written print, so setup has to
  // come before parsing.
  app.name(tool_name(tool));
  app.set_version_flag("--version", tool_name(tool) + " " + version());
  app.get_formatter()->column_width(26);
}

namespace {

// CLI11's stock messages in the tools' own words: the arguments not expected
// quoted in the order given, a missing value named as such.
std::string usage_message(const CLI::App& app, const CLI::ParseError& e) {
  // Works by recognising pieces of CLI11's English messages; one that matches no pattern is passed
  // on unchanged, so a change of wording in the library loses the nicer text but not the error.
  std::string what = e.what();
  auto ends = [&](const std::string& tail) {
    return what.size() >= tail.size() && what.compare(what.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    const std::vector<std::string> extra = app.remaining();
    if (extra.empty()) return what;
    what = extra.size() > 1 ? "unexpected arguments" : "unexpected argument";
    for (const std::string& a : extra) what += " '" + a + "'";
    return what;
  }
  if (const std::size_t at = what.find(": 1 required"); at != std::string::npos && ends("missing"))
    return what.substr(0, at) + " needs a value";
  if (const std::size_t at = what.find(": At Most "); at != std::string::npos)
    return what.substr(0, at) + " takes one value, given more";
  if (const std::size_t at = what.find(": too many inputs for a flag"); at != std::string::npos)
    return what.substr(0, at) + " takes no value";
  if (const std::size_t at = what.find(": Should be true/false or a number"); at != std::string::npos)
    return what.substr(0, at) + " takes no value";
  if (what.rfind("Could not convert: ", 0) == 0) {
    // Skips the 19 characters of the prefix: "Could not convert: --x = abc" becomes "--x: 'abc' is
    // not a value it takes".
    const std::string rest = what.substr(19);
    const std::size_t eq = rest.find(" = ");
    if (eq != std::string::npos) return rest.substr(0, eq) + ": '" + rest.substr(eq + 3) + "' is not a value it takes";
  }
  if (const std::size_t at = what.find(" excludes "); at != std::string::npos)
    return what.substr(0, at) + " cannot be given with " + what.substr(at + 10);
  // The type is tested as well, so that another error that happens to contain the word is not
  // reworded.
  if (const std::size_t at = what.find(" requires "); at != std::string::npos && dynamic_cast<const CLI::RequiresError*>(&e))
    return what.substr(0, at) + " needs " + what.substr(at + 10) + " too";
  return what;
}

// The help or the version went out, or one line says why it did not (and the
// stream is cleared, so that no later check says it again).
int written(const CLI::App& app, int failed) {
  // Both layers are flushed, the C++ stream and then stdio, because a full disk or closed pipe may
  // show only when the buffered text really goes out.
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout) return 0;
  std::fprintf(stderr, "%s: standard output: %s\n", app.get_name().c_str(), std::strerror(errno));
  std::clearerr(stdout);
  std::cout.clear();
  return failed;
}

}  // namespace

int parse(CLI::App& app, int argc, char** argv, int write_failed) {
  // Help and version are exceptions derived from ParseError in CLI11, so their handlers must stand
  // before the general one, or asking for help would end as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return written(app, write_failed);
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return written(app, write_failed);
  } catch (const CLI::ParseError& e) {
    // One line, as the tools' own usage errors.
    std::fprintf(stderr, "%s: %s\n", app.get_name().c_str(), usage_message(app, e).c_str());
    return 3;
  }
  return -1;
}

// The variant for arguments that are already a list: it prints nothing and hands the message back.
// status is -1 when parsed, 0 when help or version was asked for, and 3 for a usage error.
std::string parse(CLI::App& app, std::vector<std::string> args, int& status) {
  std::reverse(args.begin(), args.end());  // CLI11 takes a vector last argument first
  status = -1;
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    status = e.get_exit_code() == 0 ? 0 : 3;
    return usage_message(app, e);
  }
  return "";
}

// Negative numbers are accepted only if the lower bound is itself below 0.
CLI::Validator decimal(long long lo, long long hi) {
  return CLI::Validator(
      [lo, hi](std::string& s) { return strict_decimal(s, (long double)lo, (long double)hi, lo < 0); },
      fmt_range(lo, hi));
}

CLI::Validator seed() {
  return CLI::Validator([](std::string& s) { return strict_decimal(s, 0, 18446744073709551615.0L, false); },
                        "0..2^64-1");
}

// Guards options that take free text. A file whose name really starts with two dashes can still be
// given as ./--name.
CLI::Validator value() {
  return CLI::Validator(
      [](std::string& s) { return s.rfind("--", 0) == 0 ? "needs a value (found the option " + s + ")" : std::string(); },
      "");
}

// Callers may rely on this check and dereference find_task's result for the accepted name.
CLI::Validator task() {
  return CLI::Validator(
      [](std::string& s) {
        return find_task(s) ? std::string() : "unknown task '" + s + "' (" + task_names() + ")";
      },
      "");
}

// Asks for the descriptor's flags, which fails only if descriptor 1 is not open; nothing is
// written, so a full disk is not noticed here.
std::string stdout_closed() {
  if (fcntl(1, F_GETFD) < 0) return std::strerror(errno);
  return "";
}

// A pipe or file gets 80 columns, and so does a terminal that reports fewer than 20, where wrapped
// text would be unreadable.
std::size_t text_width() {
  winsize ws{};
  if (isatty(1) && ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col >= 20) return ws.ws_col;
  return 80;
}

// A negative indent lines the following lines up under the end of head. With width 10, head "ab: "
// and text "cat dogs", "cat" brings the line to 7 columns; a space and "dogs" would make 12, so
// "dogs" goes to a new line after 4 spaces.
std::string wrap(const std::string& head, const std::string& text, std::size_t width, int indent) {
  const std::string pad(indent < 0 ? head.size() : std::size_t(indent), ' ');
  std::string out = head, line;
  std::size_t used = head.size();
  std::istringstream words(text);
  bool first = true;
  for (std::string w; words >> w;) {
    // The first word of a line is placed without this test, so a word wider than the line stands
    // alone and is not split; it also follows head directly, which must bring its own space.
    if (!first && used + 1 + w.size() > width) {
      out += "\n" + pad;
      used = pad.size();
      first = true;
    }
    if (!first) out += ' ', ++used;
    out += w;
    used += w.size();
    first = false;
  }
  return out + "\n";
}

void add_run_options(CLI::App& app, RunFlags& f) {
  // The default is stored before the option is bound, so --bin simply overwrites it.
  f.lineup.bin = self_dir();
  app.add_option("--bin", f.lineup.bin, "DIR: where the task's programs are (default: this tool's own folder)")
      ->check(value());
  // A repeatable option would otherwise also swallow the plain arguments after its value;
  // allow_extra_args(false) takes one value each time the option is given.
  app.add_option("--program", f.lineup.programs,
                 "NAME=PATH: run PATH in the place of the program NAME, judged by NAME's rules (repeatable)")
      ->allow_extra_args(false)
      ->check(value());
  app.add_option("--programs", f.lineup.only, "a,b: run only these programs of the task (default: all)")->check(value());
  app.add_option("--solution", f.lineup.solutions,
                 "PATH[:TAG]: also run PATH, a solution of one's own (an executable, or a .py run under pypy3), "
                 "judged as a contestant's against the reference and expected to get TAG (" + tag_names() + "; default ok). Repeatable")
      ->allow_extra_args(false)
      ->check(value());
  app.add_option("--answers", f.lineup.answers,
                 "NAME: the reference, a program run here or a solution's name (default: per input, the first "
                 "program that must accept it; the companion where a program of the task must refuse it for its "
                 "bound)")
      ->check(value());
  app.add_option("--time-limit", f.judge.time_limit_ms,
                 "MS: a solution's CPU time limit in milliseconds, the whole process tree's (default " +
                     std::to_string(default_time_limit_ms) + "); its wall bound is " + std::to_string(wall_factor) +
                     " x MS + 1000 ms")
      ->transform(decimal(1, 86400000));
  app.add_option("--memory-limit", f.judge.memory_limit_mb,
                 "MIB: a solution's peak resident memory in MiB, the whole process tree's; 0 for none (default " +
                     std::to_string(default_memory_limit_mb) + ")")
      ->transform(decimal(0, 1048576));
  // CLI11 runs the membership check before this callback, so parse_memory_rule sees only one of
  // the two rule names and its result need not be looked at.
  app.add_option_function<std::string>(
         "--memory-rule", [&f](const std::string& word) { parse_memory_rule(word, f.judge.memory_rule); },
         "RULE: how a solution's memory limit is held: resident (the peak resident memory of the whole process "
         "tree; memory reserved and never touched is free; the default) or address-space (each process's address "
         "space, every reservation counted, as the package format's judges limit it)")
      ->check(CLI::IsMember({memory_rule_name(MemoryRule::resident), memory_rule_name(MemoryRule::address_space)}));
  app.add_option("--output-limit", f.judge.output_limit_mb,
                 "MIB: the most a solution may write on standard output, in MiB (default " +
                     std::to_string(default_output_limit_mb) + "); standard error is kept aside, never judged")
      ->transform(decimal(1, 65536));
  app.add_option("--stack-limit", f.judge.stack_limit_mb,
                 "MIB: a solution's stack in MiB, set by the tool whatever the shell's (default: the memory limit; unlimited "
                 "under --memory-rule address-space, as the judges set it)")
      ->transform(decimal(0, 1048576));
  app.add_option("--timeout", f.judge.timeout_ms,
                 "MS: the wall-clock bound of each run of the task's programs and stand-ins in milliseconds, which "
                 "no solution's limit applies to (default " + std::to_string(default_timeout_ms) + ")")
      ->transform(decimal(1, 86400000));
  app.add_flag("--exact", f.exact, "compare a solution's output byte for byte (default: token by token, as a judge's "
                                   "default output validator)");
  app.add_option("--checker", f.judge.checker,
                 "PROG: judge a solution's output with PROG, run as 'PROG input answer feedback_dir < output': "
                 "exit 42 accepts, 43 rejects, anything else is a checker failure")
      ->check(value());
}

// To be called after a successful parse. Returns "" or the reason for refusal, and fills lineup
// through make_lineup only once the comparison options are in order.
std::string finish_run_options(const Task& task, RunFlags& f, LineUp& lineup) {
  if (f.exact && !f.judge.checker.empty()) return "--exact and --checker: choose one way to compare";
  // --exact wins, then a given checker, and token comparison is what remains.
  f.judge.compare = f.exact ? Compare::exact : f.judge.checker.empty() ? Compare::tokens : Compare::checker;
  if (!f.judge.checker.empty())
    if (const std::string why = executable_problem(f.judge.checker); !why.empty())
      return "--checker " + f.judge.checker + ": " + why;
  return make_lineup(task, f.lineup, lineup);
}

// Rebuilds the judging options as command-line text with a leading space, ready to append to a
// command. The time limit is always spelled out, the others only where they differ from their
// defaults; the line-up options are not included.
std::string judge_args(const RunFlags& f) {
  std::string s = " --time-limit " + std::to_string(f.judge.time_limit_ms);
  if (f.judge.memory_limit_mb != default_memory_limit_mb) s += " --memory-limit " + std::to_string(f.judge.memory_limit_mb);
  if (f.judge.stack_limit_mb != 0) s += " --stack-limit " + std::to_string(f.judge.stack_limit_mb);
  if (f.judge.memory_rule != MemoryRule::resident) s += " --memory-rule " + memory_rule_name(f.judge.memory_rule);
  if (f.judge.output_limit_mb != default_output_limit_mb)
    s += " --output-limit " + std::to_string(f.judge.output_limit_mb);
  if (f.judge.timeout_ms != default_timeout_ms) s += " --timeout " + std::to_string(f.judge.timeout_ms);
  if (f.exact) s += " --exact";
  if (!f.judge.checker.empty()) s += " --checker " + shell_quote(f.judge.checker);
  return s;
}

std::string cannot_write(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "out.md" is looked up in ".", "/out.md" in "/" and "a/b.md" in "a"; without the middle case a
  // file in the root would give an empty folder name.
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (access(dir.c_str(), W_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno) + " (" + dir + ")";
  return "";
}

int print_report(const std::string& tool, const Report& report) {
  std::fwrite(report.out.data(), 1, report.out.size(), stdout);
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  // errno is saved at once, since printing the report's error below may overwrite it.
  const int why = errno;
  if (!report.error.empty()) std::fprintf(stderr, "%s: %s\n", tool.c_str(), report.error.c_str());
  if (!written) {
    std::fprintf(stderr, "%s: standard output: %s\n", tool.c_str(), std::strerror(why));
    // Lost output outranks the report's own status: a caller must not read success from a table
    // that never arrived.
    return 3;
  }
  return report.status;
}

}  // namespace tk::cli
