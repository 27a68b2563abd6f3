// Comparing a solution's output with the reference's: the rows each is
// made of under token or exact comparison, and how two outputs equal token by
// token differ in their bytes.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"

namespace tk {

enum class Compare { tokens, exact, checker };

// The runs of non-whitespace of `s`, in order.
std::vector<std::string> tokens_of(const std::string& s);
// The answer rows of an output as the comparison sees them: for line tasks
// one row per line (exact: with its '\n'; tokens: the line's tokens joined by
// one space), for hexagon one row per character of the answer line.
std::vector<std::string> rows_of(const Task& task, const std::string& out, Compare c);
// A solution's rows: in token comparison its tokens, each the next row.
std::vector<std::string> solution_rows(const Task& task, const std::string& out, Compare c);
// How two outputs equal token by token differ in their bytes: \r in the line
// ends of `mine` only, no final newline where `want` has one (neither: other
// spacing).
struct Spacing {
  bool cr = false, no_newline = false;
};
Spacing spacing_difference(const std::string& mine, const std::string& want);

}  // namespace tk
