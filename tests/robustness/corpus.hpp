// Seed inputs for the robustness tests: the bundled examples and small
// generated instances of every task.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace corpus {

struct Program {
  const char* name;  // the registry's own strings
  const char* task;
  bool keeps_prefix;  // answers what it read before a bad token or the end of input
};

// Every program of every task, in the registry's order.
extern const std::vector<Program> programs;

inline void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

// Valid inputs of the task, small enough for the sanitizer build.
std::vector<std::string> seeds(const std::string& task);

}  // namespace corpus
