// The answer validator of a task's 2025-09 problem package, as one file a
// judge builds like the input validator (the build's amalgamation puts
// `#define PACKAGE_TASK "<task>"` at its top and inlines the task rules).
// Build: g++ -std=gnu++23 answer_validator.cpp
// Run as `answer_validator INPUT [--constraints_file FILE] < ANSWER`: it exits
// 42 when the answer has the task's shape, else 43 with the first point that
// breaks it on standard error. The shape: one line per answer, each a decimal
// integer written as the programs write it ("-" only before a non-zero
// number, no leading zero), or for a task that answers a character per test
// case one line of 0s and 1s; every line ends in "\n" and nothing follows.
// An answer states no bound of the statement, so the constraints file, which
// BAPCtools' `bt constraints` asks every validator for, is left unwritten.
// An answer that cannot be read is one line on standard error and status 1.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "tools/lib/judge.hpp"

#ifndef PACKAGE_TASK
#error "PACKAGE_TASK names the task: the amalgamation defines it at the top of the file"
#endif

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// "" when `line` (without its "\n") is one answer of the task, else why not.
std::string row_problem(const std::string& line, bool char_rows) {
  if (char_rows) {
    for (char c : line)
      if (c != '0' && c != '1') return "a character other than 0 and 1";
    return "";
  }
  std::size_t i = line.size() > 1 && line[0] == '-' ? 1 : 0;
  if (i == line.size()) return "an empty line";
  for (std::size_t k = i; k < line.size(); ++k)
    if (!digit(line[k])) return "not a decimal integer";
  if (line[i] == '0' && line.size() > i + 1) return "a leading zero";
  if (i == 1 && line == "-0") return "a minus before zero";
  return "";
}

}  // namespace

int main() {
  const char* const self = "answer validator";
  const tk::Task* task = tk::find_task_rules(PACKAGE_TASK);
  if (!task) {
    std::fprintf(stderr, "%s: no task %s\n", self, PACKAGE_TASK);
    return 1;
  }
  try {
    std::string answer;
    char buf[1 << 16];
    for (;;) {
      const ssize_t got = read(0, buf, sizeof buf);
      if (got == 0) break;
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        std::fprintf(stderr, "%s: cannot read the answer: %s\n", self, std::strerror(errno));
        return 1;
      }
      answer.append(buf, std::size_t(got));
    }
    if (!answer.empty() && answer.back() != '\n') {
      std::fprintf(stderr, "%s: the answer does not end in a newline\n", self);
      return 43;
    }
    long long lines = 0;
    for (std::size_t at = 0; at < answer.size();) {
      const std::size_t end = answer.find('\n', at);
      ++lines;
      if (task->char_rows && lines > 1) {
        std::fprintf(stderr, "%s: line %lld: the answer is one line\n", self, lines);
        return 43;
      }
      if (const std::string bad = row_problem(answer.substr(at, end - at), task->char_rows); !bad.empty()) {
        std::fprintf(stderr, "%s: line %lld: %s\n", self, lines, bad.c_str());
        return 43;
      }
      at = end + 1;
    }
    return 42;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: the answer does not fit in memory\n", self);
    return 1;
  }
}
