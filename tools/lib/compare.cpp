// Comparing outputs: rows and tokens as the comparison sees them.
#include "tools/lib/compare.hpp"

namespace tk {

namespace {

// Splits program outputs into the rows a comparison walks through, collapsing whitespace unless
// the mode is exact. tokens_of does the cutting that both row functions build on.
// spacing_difference goes back to the raw bytes, for the differences that the token split hides.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::vector<std::string> tokens_of(const std::string& s) {
  std::vector<std::string> t;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_space(s[i])) ++i;
    const std::size_t b = i;
    while (i < s.size() && !is_space(s[i])) ++i;
    if (i > b) t.push_back(s.substr(b, i - b));
  }
  return t;
}

std::vector<std::string> rows_of(const Task& task, const std::string& out, Compare c) {
  if (c == Compare::exact) return split_rows(task, out);
  if (task.char_rows) {
    std::string all;
    for (const std::string& t : tokens_of(out)) all += t;
    std::vector<std::string> r;
    for (char ch : all) r.emplace_back(1, ch);
    return r;
  }
  std::vector<std::string> r;
  for (const std::string& line : split_rows(task, out)) {
    std::string joined;
    // The line "1  2 \r" becomes "1 2". A line without tokens stays empty and gives no row, so
    // blank lines do not shift the rows after them.
    for (const std::string& t : tokens_of(line)) joined += (joined.empty() ? "" : " ") + t;
    if (!joined.empty()) r.push_back(joined);
  }
  return r;
}

std::vector<std::string> solution_rows(const Task& task, const std::string& out, Compare c) {
  if (c == Compare::exact || task.char_rows) return rows_of(task, out, c);
  return tokens_of(out);
}

Spacing spacing_difference(const std::string& mine, const std::string& want) {
  Spacing d;
  d.cr = mine.find('\r') != std::string::npos && want.find('\r') == std::string::npos;
  // An empty `mine` has no last character to look at, so it counts as lacking the newline.
  d.no_newline = !want.empty() && want.back() == '\n' && (mine.empty() || mine.back() != '\n');
  return d;
}

}  // namespace tk
