// The test script's one reader: every line checked when the script is read,
// each test made only when asked for.
#include "tools/lib/script.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>
#include <stdexcept>

#include "tools/lib/render.hpp"

namespace tk::script {

namespace {

// Blanks of every kind separate words, the \r of a CRLF line included, and no word is ever empty.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Standard input has no folder, so its paths are taken as they stand. "sets/a.txt" gives "sets"
// and "a.txt" gives "."; "/a.txt" needs its own case, since cutting at slash 0 would leave an
// empty string.
std::string folder_of(const std::string& path) {
  if (path == "-") return ".";
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A path of the script, relative to the script's folder unless absolute.
std::string beside(const Script& s, const std::string& p) {
  // With the folder "sets", "./mine" becomes "sets/mine" and "x/y" becomes "sets/x/y". In the
  // folder "." the path stays as written, so a leading "./" survives.
  if (p[0] == '/' || s.dir == ".") return p;
  return s.dir + "/" + (p.rfind("./", 0) == 0 ? p.substr(2) : p);
}

// A program named without a slash is looked up on PATH, as a shell does.
std::string on_path(const std::string& name) {
  const char* env = std::getenv("PATH");
  // Only an unset PATH gets this default. A PATH set but empty is a list of one empty entry, which
  // the loop reads as the current folder.
  std::string list = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = list.find(':', from);
    std::string d = list.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    // An empty entry, as in "/bin::/usr/bin", means the current folder. The candidate thus always
    // holds a slash and can go to run_process, which does not search PATH.
    if (d.empty()) d.push_back('.');
    std::string candidate = d;
    candidate.append("/").append(name);
    if (executable_problem(candidate).empty()) return candidate;
    if (colon == std::string::npos) return "";
    from = colon + 1;
  }
}

}  // namespace

std::string at(const Script& s, const Entry& e, const std::string& what) {
  return s.name + ":" + std::to_string(e.line) + ": " + what;
}

std::optional<GeneratorFailure> generator_failure(const std::string& program, const RunResult& run, int timeout_ms,
                                                  bool second_run) {
  // Ending::exited stands for exit status 0 alone, so any other status, a signal or the timeout
  // counts as a failure.
  if (run.ending == Ending::exited) return std::nullopt;
  return GeneratorFailure{program, run, timeout_ms, second_run};
}

std::string group_name(Group g) { return g == Group::sample ? "sample" : "secret"; }

namespace {

std::string latex_number(long long v) {
  // The sign is kept out of the digits so that it does not shift the groups. A separator goes in
  // wherever a multiple of three digits is left: 1234567 has 6 left at i = 1 and 3 at i = 4,
  // giving 1\,234\,567.
  std::string digits = std::to_string(v < 0 ? -v : v), s;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) s += "\\,";
    s += digits[i];
  }
  return v < 0 ? "-" + s : s;
}

}  // namespace

// The result is built in `out` and assigned only at the end, so `text` is unchanged when a name is
// refused. A last '@' without a partner stays as it is.
std::string fill_bounds(const Task& task, std::string& text, bool latex) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find('@', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('@', open + 1);
    if (close == std::string::npos) break;
    const std::string name = text.substr(open + 1, close - open - 1);
    const Bound* b = nullptr;
    for (const Bound& x : task.bounds)
      if (x.name == name) b = &x;
    // "@@" has an empty name, and returning that would read as success, so "@" is returned in its
    // place.
    if (!b) return name.empty() ? "@" : name;
    out += text.substr(at, open - at);
    out += latex ? latex_number(b->value) : std::to_string(b->value);
    // The search goes on after the closing '@', so a value put in is never scanned again.
    at = close + 1;
  }
  text = out + text.substr(at);
  return "";
}

// Stops at the first problem, with the entries before it already in `out`; the script is usable
// only when "" comes back.
std::string parse(const Task& task, const std::string& path, const std::string& text, Script& out) {
  out = {};
  out.name = path;
  out.dir = folder_of(path);
  std::istringstream lines(text);
  Group group = Group::secret;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    Entry e;
    e.line = ++number;
    // Takes the line number from `e` and the script's name from `out`, so both must be set before
    // the first call.
    auto fail = [&](const std::string& what) { return at(out, e, what); };
    // The comment is split off before the bounds are filled in, so an '@' inside a comment is
    // never taken for a bound.
    std::string code = line, comment;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos)
      code = line.substr(0, hash), comment = line.substr(hash + 1);
    if (const std::string bad = fill_bounds(task, code, false); !bad.empty())
      return fail("'@" + bad + "@' is not a bound of " + task.name);
    std::vector<std::string> w = words(code);
    if (w.empty()) continue;
    const std::vector<std::string> said = words(comment);
    // A prefix test on the comment's first word: "# outside: n too big" marks the test, "# far
    // outside" does not.
    e.outside_ok = !said.empty() && said[0].rfind("outside", 0) == 0;
    // The line has at least one word here, so both searches find a character. The text is cut from
    // `line`, not `code`, and so keeps its comment and its @name@ as written.
    const std::size_t b = line.find_first_not_of(" \t\r");
    e.text = line.substr(b, line.find_last_not_of(" \t\r") + 1 - b);
    e.group = group;
    const std::string head = w[0];
    w.erase(w.begin());
    if (head == "sample" || head == "secret") {
      if (!w.empty()) return fail("'" + head + "' takes nothing after it: it puts the tests after it in the " + head +
                                  " group");
      // The group lasts until the next such line; the line itself makes no entry.
      group = head == "sample" ? Group::sample : Group::secret;
      continue;
    }
    if (head == "gen" || head == tool_name("gen")) {
      e.kind = Kind::gen;
      if (const std::string bad = parse_gen_args(w, e.gen); !bad.empty()) return fail(bad);
      if (e.gen.task != task.name) return fail("a " + e.gen.task + " line in a " + task.name + " test set");
    } else if (head == "file") {
      e.kind = Kind::file;
      if (w.size() != 1) return fail("expected 'file PATH', one path (without blanks) after 'file'");
      e.path = beside(out, w[0]);
    } else if (head == "run") {
      e.kind = Kind::run;
      if (w.empty()) return fail("expected 'run PROG [ARGS...]', a program after 'run'");
      // A slash decides where the program is sought: "./mine" in the script's folder, "mine" on
      // PATH only. Either way a program that cannot run is reported here, before any test is made.
      if (w[0].find('/') != std::string::npos) {
        e.path = beside(out, w[0]);
        if (const std::string why = executable_problem(e.path); !why.empty())
          return fail("cannot run " + e.path + ": " + why);
      } else {
        e.path = on_path(w[0]);
        if (e.path.empty())
          return fail("cannot run " + w[0] + ": no such program on PATH (write ./" + w[0] +
                      " for one in the script's folder)");
      }
      e.args.assign(w.begin() + 1, w.end());
    } else {
      return fail("expected a test line ('gen <task> [options]', 'file PATH' or 'run PROG [ARGS...]') or "
                  "'sample' / 'secret'");
    }
    out.entries.push_back(std::move(e));
  }
  // Reached also by a script of only comments and group lines. There is no line to blame, so the
  // message names just the script.
  if (out.entries.empty()) return path + " holds no test line";
  return "";
}

std::string read(const Task& task, const std::string& path, Script& out) {
  std::string text, why;
  if (!read_file(path, text, &why))
    return "cannot read " + (path == "-" ? std::string("standard input") : path) + ": " + why;
  return parse(task, path, text, out);
}

// `input` counts only when "" is returned: a read that fails midway leaves the part already read
// in it.
std::string make_input(const Script& s, const Entry& e, std::string& input, const MakeOptions& o) {
  input.clear();
  try {
    switch (e.kind) {
      case Kind::gen:
        input = generate(e.gen);
        return "";
      case Kind::file: {
        // Not blocking on a FIFO, and not reading a device: a test is a file.
        const int fd = open(e.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return at(s, e, "cannot read " + e.path + ": " + std::strerror(errno));
        struct stat st;
        // The check is on the open descriptor, not the path, so the file checked is the one read.
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
          close(fd);
          return at(s, e, "cannot read " + e.path + ": " +
                              (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") + ", and a test is a file");
        }
        // The size is only a hint to save reallocations; the loop reads to the end of the file,
        // whatever its length by then.
        input.reserve(std::size_t(st.st_size));
        char buf[1 << 16];
        for (;;) {
          const ssize_t n = ::read(fd, buf, sizeof buf);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) {
            // Saved first, because close may change errno.
            const int err = errno;
            close(fd);
            return at(s, e, "cannot read " + e.path + ": " + std::strerror(err));
          }
          if (n == 0) break;
          input.append(buf, std::size_t(n));
        }
        close(fd);
        return "";
      }
      case Kind::run: {
        std::vector<std::string> argv = {e.path};
        argv.insert(argv.end(), e.args.begin(), e.args.end());
        const RunResult first = run_process(argv, "", o.timeout_ms);
        if (const auto f = generator_failure(e.path, first, o.timeout_ms, false)) return at(s, e, render::generator_failure(*f));
        // Made only once the first run has succeeded, with the same arguments and empty input, so
        // a difference comes from the program itself. Only standard output is compared.
        const RunResult second = run_process(argv, "", o.timeout_ms);
        if (const auto f = generator_failure(e.path, second, o.timeout_ms, true)) return at(s, e, render::generator_failure(*f));
        if (first.out != second.out) {
          // Counts from 0. "abc" and "abd" give 2, and so do "ab" and "abc", where one output is
          // the start of the other.
          std::size_t k = 0;
          while (k < first.out.size() && k < second.out.size() && first.out[k] == second.out[k]) ++k;
          return at(s, e, e.path + " wrote other bytes on a second run (from byte " + std::to_string(k) +
                              "): a test must come out the same each time, so draw it from a seed in its arguments");
        }
        input = first.out;
        return "";
      }
    }
  } catch (const std::bad_alloc&) {
    input.clear();
    return at(s, e, "out of memory making the test");
  } catch (const std::length_error&) {
    // A string asked to grow past its maximum size throws length_error rather than bad_alloc; for
    // the caller both are the same failure.
    input.clear();
    return at(s, e, "out of memory making the test");
  }
  return "";
}

std::string validate(const Task& task, const Script& s, const Entry& e, const std::string& input, Verdict& verdict) {
  try {
    verdict = classify(task, input);
  } catch (const std::bad_alloc&) {
    return at(s, e, "out of memory validating the test");
  }
  // A malformed test is refused even when its line is marked "# outside"; the mark excuses only
  // the `outside` status. `verdict` is filled in for both refusals, but not when memory runs out.
  if (verdict.status == malformed) return at(s, e, verdict.first);
  if (verdict.status == outside && !e.outside_ok)
    return at(s, e, verdict.first + " (end the line with '# outside' if it is meant to be)");
  return "";
}

std::string command(const Script& s, const Entry& e) {
  (void)s;
  switch (e.kind) {
    case Kind::gen:
    {
      std::string gen = self_dir();
      gen.append("/").append(tool_name("gen"));
      // The options are written from the parsed `e.gen`, not from the line's text, so bounds
      // appear as numbers. The path is quoted because the tool's folder may hold blanks.
      return shell_quote(gen) + " " + gen_args(e.gen);
    }
    case Kind::file:
      return std::string("cat ").append(shell_quote(e.path));
    case Kind::run: {
      std::string c = shell_quote(e.path);
      // Each argument is quoted by itself, so the shell passes on the same words that make_input
      // puts in argv.
      for (const std::string& a : e.args) c.append(" ").append(shell_quote(a));
      return c;
    }
  }
  return "";
}

}  // namespace tk::script
