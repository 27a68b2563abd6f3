// Plausible wrong programs made from a C++ source, one change each, of the
// kinds contestants make: a comparison's strictness, a constant or a bound off
// by one, a dropped condition or statement, swapped operands, a wrong initial
// value. The changes are made on the source's tokens (comments, string and
// character literals and preprocessor lines are never changed), in source
// order, so the same source always gives the same mutants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tk::mutate {

// ---- The lexer

enum class TokenKind { identifier, number, punct, string, character };

struct Token {
  TokenKind kind = TokenKind::punct;
  std::string text;
  std::size_t offset = 0;  // of its first byte in the source
  int line = 1;            // 1-based
};

// The tokens of `source`: comments, blanks and preprocessor lines (with their
// continuation lines) skipped; string literals (raw ones too, with their
// prefixes) and character literals are one token each; punctuators by longest
// match ("<<=", "->", "::"); a number with its digit separators and suffix.
std::vector<Token> lex(const std::string& source);

// ---- Mutants

enum class Kind {
  strictness,      // < to <=, <= to <, > to >=, >= to >
  off_by_one,      // a constant N to N+1 or N-1, a bound b after a comparison to (b + 1) or (b - 1)
  drop_condition,  // one operand of && or || in an if, while or for condition dropped; an if's whole condition true
  drop_statement,  // an expression statement, break or continue removed
  swap_operands,   // a - b to b - a (also /, %, <<, comparisons), a[i][j] to a[j][i]
  initial_value,   // a variable's initializer to 0 (to 1 when it is 0)
};
// "strictness", "off by one", "dropped condition", "dropped statement",
// "swapped operands", "initial value".
std::string kind_name(Kind k);

// One change: the bytes [offset, offset + length) of the source replaced by
// `replacement`.
struct Mutant {
  Kind kind = Kind::strictness;
  std::size_t offset = 0, length = 0;
  std::string replacement;
  std::string original;  // the bytes replaced
  int line = 1;          // of the first byte replaced
};

// Every mutant of `source`, in source order (then in the order of the kinds
// above), without two that make the same text. None is made inside code that
// cannot decide an answer: a statement or condition holding a string literal
// (messages, --help), the branch such a condition guards, static_assert and
// assert.
std::vector<Mutant> mutants(const std::string& source);

// The source with the mutant's change made.
std::string apply(const std::string& source, const Mutant& m);

// "'<' to '<='", "'seen[v] = true;' dropped", the change in one short line.
std::string describe(const Mutant& m);

// `count` indices out of 0..total-1, spread evenly over them and in order
// (all of them when count >= total): the sample of a --max-mutants cap, the
// same for the same figures.
std::vector<std::size_t> spread_sample(std::size_t total, std::size_t count);

// Where a line of a single-file source made by scripts/amalgamate.py comes
// from: the file under `root` (the project's folder) and its line there.
struct Origin {
  std::string file;
  int line = 0;
};
// One per line of `single` (index 0 is line 1), found by inlining the files
// again as the script does; empty when `single` holds no "// ---- FILE" line
// or `root` does not hold the files it was made of, as they were then.
std::vector<Origin> origins(const std::string& single, const std::string& root);

// A 64-bit FNV-1a hash of a text, for cache keys.
std::uint64_t text_hash(const std::string& text);

}  // namespace tk::mutate
