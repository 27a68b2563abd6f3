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
  if (s.rfind("--", 0) == 0) return "needs a value (found the option " + s + ")";
  std::size_t i = 0;
  const bool neg = !s.empty() && s[0] == '-';
  if (neg || (!s.empty() && s[0] == '+')) i = 1;
  if (i == s.size() || s.find_first_not_of("0123456789", i) != std::string::npos || (neg && !allow_minus))
    return "'" + s + "' is not a " + std::string(allow_minus ? "" : "non-negative ") + "decimal integer";
  std::size_t first = s.find_first_not_of('0', i);
  std::string digits = first == std::string::npos ? "0" : s.substr(first);
  long double v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  if (neg) v = -v;
  if (digits.size() > 20 || v < lo || v > hi) return "'" + s + "' is outside " + fmt_range(lo, hi);
  s = (neg && digits != "0" ? "-" : "") + digits;
  return "";
}

}  // namespace

std::string fmt_range(long double lo, long double hi) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.0Lf..%.0Lf", lo, hi);
  return buf;
}

void setup(CLI::App& app, const std::string& tool) {
  app.name(tool_name(tool));
  app.set_version_flag("--version", tool_name(tool) + " " + version());
  app.get_formatter()->column_width(26);
}

namespace {

// CLI11's stock messages in the tools' own words: the arguments not expected
// quoted in the order given, a missing value named as such.
std::string usage_message(const CLI::App& app, const CLI::ParseError& e) {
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
    const std::string rest = what.substr(19);
    const std::size_t eq = rest.find(" = ");
    if (eq != std::string::npos) return rest.substr(0, eq) + ": '" + rest.substr(eq + 3) + "' is not a value it takes";
  }
  if (const std::size_t at = what.find(" excludes "); at != std::string::npos)
    return what.substr(0, at) + " cannot be given with " + what.substr(at + 10);
  if (const std::size_t at = what.find(" requires "); at != std::string::npos && dynamic_cast<const CLI::RequiresError*>(&e))
    return what.substr(0, at) + " needs " + what.substr(at + 10) + " too";
  return what;
}

// The help or the version went out, or one line says why it did not (and the
// stream is cleared, so that no later check says it again).
int written(const CLI::App& app, int failed) {
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout) return 0;
  std::fprintf(stderr, "%s: standard output: %s\n", app.get_name().c_str(), std::strerror(errno));
  std::clearerr(stdout);
  std::cout.clear();
  return failed;
}

}  // namespace

int parse(CLI::App& app, int argc, char** argv, int write_failed) {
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

CLI::Validator decimal(long long lo, long long hi) {
  return CLI::Validator(
      [lo, hi](std::string& s) { return strict_decimal(s, (long double)lo, (long double)hi, lo < 0); },
      fmt_range(lo, hi));
}

CLI::Validator seed() {
  return CLI::Validator([](std::string& s) { return strict_decimal(s, 0, 18446744073709551615.0L, false); },
                        "0..2^64-1");
}

CLI::Validator value() {
  return CLI::Validator(
      [](std::string& s) { return s.rfind("--", 0) == 0 ? "needs a value (found the option " + s + ")" : std::string(); },
      "");
}

CLI::Validator task() {
  return CLI::Validator(
      [](std::string& s) {
        return find_task(s) ? std::string() : "unknown task '" + s + "' (" + task_names() + ")";
      },
      "");
}

std::string stdout_closed() {
  if (fcntl(1, F_GETFD) < 0) return std::strerror(errno);
  return "";
}

std::size_t text_width() {
  winsize ws{};
  if (isatty(1) && ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col >= 20) return ws.ws_col;
  return 80;
}

std::string wrap(const std::string& head, const std::string& text, std::size_t width, int indent) {
  const std::string pad(indent < 0 ? head.size() : std::size_t(indent), ' ');
  std::string out = head, line;
  std::size_t used = head.size();
  std::istringstream words(text);
  bool first = true;
  for (std::string w; words >> w;) {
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

void add_solution_options(CLI::App& app, SolutionFlags& flags, const std::string& answers_default) {
  app.add_option("--solution", flags.args,
                 "also run PATH, a solution of one's own, judged as a contestant's against --answers and "
                 "expected to get TAG (" + tag_names() + "; default ok). Repeatable")
      ->allow_extra_args(false)
      ->check(value());
  app.add_option("--answers", flags.answers,
                 "the reference solutions are judged against: a program of the task or a solution's name (default " +
                     answers_default + ")")
      ->check(value());
}

std::string find_reference(const Task& task, const std::vector<Solution>& solutions, const std::string& answers,
                           int& reference) {
  reference = 0;
  if (answers.empty()) return "";
  if ((reference = program_index(task, answers)) >= 0) return "";
  for (std::size_t s = 0; s < solutions.size(); ++s)
    if (solutions[s].name == answers) return reference = -1 - int(s), "";
  return "--answers: '" + answers + "' is not a program run here nor a solution";
}

std::string finish_solutions(const Task& task, const SolutionFlags& flags, std::vector<Solution>& out) {
  out.clear();
  for (const std::string& a : flags.args) {
    Solution s;
    if (const std::string err = parse_solution(a, s); !err.empty()) return err;
    out.push_back(s);
  }
  name_solutions(task, out);
  return "";
}

std::string solution_args(const std::vector<Solution>& solutions) {
  std::string s;
  for (const Solution& x : solutions) s += " --solution " + shell_quote(x.path + ":" + x.tag);
  return s;
}

std::string programs_all_run(const Task& task, const std::vector<std::string>& substitutes, const std::vector<int>& which) {
  for (const std::string& sub : substitutes) {
    const int p = program_index(task, sub.substr(0, sub.find('=')));
    if (std::find(which.begin(), which.end(), p) == which.end()) {
      std::vector<std::string> chosen;
      for (int q : which) chosen.push_back(task.programs[std::size_t(q)]);
      return "--program " + sub + ": " + task.programs[std::size_t(p)] + " is not among --programs (" +
             join_names(chosen) + "), so it would not run";
    }
  }
  return "";
}

std::string program_label(const Task& task, int p, const std::vector<std::string>& substitutes) {
  const std::string& name = task.programs[std::size_t(p)];
  std::string path;
  for (const std::string& sub : substitutes)
    if (sub.substr(0, sub.find('=')) == name) path = sub.substr(sub.find('=') + 1);
  return path.empty() ? name : name + " (" + path + ")";
}

std::string program_args(const std::vector<std::string>& substitutes) {
  std::string s;
  for (const std::string& p : substitutes) s += " --program " + shell_quote(p);
  return s;
}

}  // namespace tk::cli
