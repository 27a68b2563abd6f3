#include "tools/lib/cli.hpp"

#include <cstdio>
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

int parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    const std::size_t at = what.find(": 1 required");
    if (at != std::string::npos && what.find("missing") != std::string::npos) what = what.substr(0, at) + " needs a value";
    std::fprintf(stderr, "%s: %s\nrun '%s --help' for the options\n", app.get_name().c_str(), what.c_str(),
                 app.get_name().c_str());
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
    std::string what = e.what();
    const std::size_t at = what.find(": 1 required");
    if (at != std::string::npos && what.find("missing") != std::string::npos) what = what.substr(0, at) + " needs a value";
    return what;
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

std::string program_args(const std::vector<std::string>& substitutes) {
  std::string s;
  for (const std::string& p : substitutes) s += " --program " + shell_quote(p);
  return s;
}

}  // namespace tk::cli
