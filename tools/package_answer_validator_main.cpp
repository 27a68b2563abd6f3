// The answer validator of a task's 2025-09 problem package, as one file a
// judge builds like the input validator (the build's amalgamation puts
// `#define PACKAGE_TASK "<task>"` at its top and inlines the task rules).
// Build: g++ -std=gnu++23 answer_validator.cpp
// Run as `answer_validator INPUT [--constraints_file FILE] < ANSWER`: it exits
// 42 when the answer has the task's shape, else 43 with the first point that
// breaks it on standard error. The shape: as many answers as the input asks
// for (the registry's Task::answers), one line each, a decimal integer written
// as the programs write it ("-" only before a non-zero number, no leading
// zero), or for a task that answers a character per case one line of that
// many 0s and 1s; every line ends in "\n" and nothing follows.
// An answer states no bound of the statement, so the constraints file, which
// BAPCtools' `bt constraints` asks every validator for, is left unwritten.
// An input or answer that cannot be read is one line on standard error and
// status 1.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "tools/lib/judge.hpp"
#include "tools/package_read.hpp"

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

int main(int argc, char** argv) {
  const char* const self = "answer validator";
  if (argc < 2) {
    std::fprintf(stderr, "%s: expected the input's path, then the answer on standard input\n", self);
    return 1;
  }
  const tk::Task* task = tk::find_task_rules(PACKAGE_TASK);
  if (!task) {
    std::fprintf(stderr, "%s: no task %s\n", self, PACKAGE_TASK);
    return 1;
  }
  try {
    std::string answer;
    if (const std::string why = read_all(0, answer); !why.empty()) {
      std::fprintf(stderr, "%s: cannot read the answer: %s\n", self, why.c_str());
      return 1;
    }
    std::ifstream in_file(argv[1], std::ios::binary);
    std::ostringstream input;
    if (!(input << in_file.rdbuf())) {
      std::fprintf(stderr, "%s: cannot read the input %s\n", self, argv[1]);
      return 1;
    }
    const long long want = task->answers(input.str());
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
    if (task->char_rows ? lines != 1 || answer.size() != std::size_t(want) + 1 : lines != want) {
      std::fprintf(stderr, "%s: %lld %s where the input asks for %lld\n", self,
                   task->char_rows ? (long long)answer.size() - (lines > 0) : lines, task->char_rows ? "characters" : "lines",
                   want);
      return 43;
    }
    return 42;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: the answer does not fit in memory\n", self);
    return 1;
  }
}
