/*
 * Turns C++ source into small deliberate changes (mutants), applies and describes them, and traces
 * the lines of a single-file program back to the files it was made from. Source goes through lex
 * into tokens that carry byte offsets, then through analyse, which pairs brackets, tells
 * comparisons from template brackets and marks code to leave alone. mutants walks the tokens and
 * records edits as byte ranges of the original text, so a mutant is valid only for the source it
 * was made from. There is no parser behind this: the rules look at neighbouring tokens and pass
 * over a place whose shape they don't recognise. origins works apart from that, by replaying the
 * includes from disk against the joined text.
 */
#include "tools/lib/mutate.hpp"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <set>
#include <unordered_set>

namespace tk::mutate {

namespace {

// The cast matters: the <cctype> functions are undefined for negative values, which a plain char
// can have for bytes above 127.
bool ident_start(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
bool ident_char(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// Longest first, so that the first match is the longest.
const char* const punctuators[] = {"<=>", "<<=", ">>=", "...", "->*", "::", "->", "++", "--", "<<", ">>", "<=",
                                   ">=",  "==",  "!=",  "&&",  "||",  "+=", "-=", "*=", "/=", "%=", "&=", "|=",
                                   "^=",  ".*",  "##"};

bool is_string_prefix(const std::string& s) {
  return s == "R" || s == "u8" || s == "u" || s == "U" || s == "L" || s == "u8R" || s == "uR" || s == "UR" || s == "LR";
}

}  // namespace

// Comments, blanks and preprocessor lines give no token, so no mutant can start in them. Something
// left unclosed, such as a block comment or raw string, runs to the end of the source instead of
// failing.
std::vector<Token> lex(const std::string& src) {
  std::vector<Token> out;
  const std::size_t n = src.size();
  std::size_t i = 0;
  int line = 1;
  bool line_start = true;  // only blanks since the last newline
  // Used wherever the skipped text may hold newlines, so that `line` stays right for the tokens
  // after it.
  auto advance_to = [&](std::size_t to) {
    for (; i < to && i < n; ++i)
      if (src[i] == '\n') ++line;
  };
  while (i < n) {
    const char c = src[i];
    if (c == '\n') {
      ++line, ++i, line_start = true;
      continue;
    }
    // line_start is left as it is, so an indented '#' still begins a preprocessor line.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      const std::size_t end = src.find("*/", i + 2);
      advance_to(end == std::string::npos ? n : end + 2);
      continue;
    }
    if (c == '#' && line_start) {
      // A preprocessor line, with its continuations; a comment in it ends it as well.
      while (i < n && src[i] != '\n') {
        // The escaped newline is stepped over here, otherwise the loop would take it for the end
        // of the directive and lex the continuation as code.
        if (src[i] == '\\' && i + 1 < n && src[i + 1] == '\n') {
          i += 2, ++line;
          continue;
        }
        if (src[i] == '/' && i + 1 < n && src[i + 1] == '*') {
          const std::size_t end = src.find("*/", i + 2);
          advance_to(end == std::string::npos ? n : end + 2);
          continue;
        }
        ++i;
      }
      continue;
    }
    line_start = false;
    Token t;
    // The offset is fixed before a literal's prefix is passed, so the token's text includes the
    // prefix: for u8"x", i moves on to the quote while the offset stays at the u.
    t.offset = i;
    t.line = line;
    if (ident_start(c)) {
      std::size_t j = i;
      while (j < n && ident_char(src[j])) ++j;
      const std::string word = src.substr(i, j - i);
      if (j < n && (src[j] == '"' || src[j] == '\'') && is_string_prefix(word)) {
        i = j;  // the literal below, its prefix with it
      } else {
        t.kind = TokenKind::identifier;
        t.text = word;
        i = j;
        out.push_back(std::move(t));
        continue;
      }
    }
    const char q = src[i];
    // i is past t.offset only when a prefix was just consumed, and a prefix ending in R makes the
    // literal raw. For R"x(a)x" the delimiter is "x", the search is for `)x"`, and the end lies
    // delim.size() + 2 = 3 bytes after the closing bracket.
    if (q == '"' && i > t.offset && src[i - 1] == 'R') {
      // A raw string: R"delim( ... )delim".
      const std::size_t open = src.find('(', i);
      const std::string delim = open == std::string::npos ? "" : src.substr(i + 1, open - i - 1);
      const std::size_t close = open == std::string::npos ? std::string::npos : src.find(")" + delim + "\"", open);
      const std::size_t end = close == std::string::npos ? n : close + delim.size() + 2;
      t.kind = TokenKind::string;
      t.text = src.substr(t.offset, end - t.offset);
      advance_to(end);
      out.push_back(std::move(t));
      continue;
    }
    if (q == '"' || q == '\'') {
      // A backslash takes the next character with it, so an escaped quote does not end the
      // literal. That step can carry j past the end of the source, hence the min below.
      std::size_t j = i + 1;
      while (j < n && src[j] != q && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      const std::size_t end = std::min(n, j + 1);
      t.kind = q == '"' ? TokenKind::string : TokenKind::character;
      t.text = src.substr(t.offset, end - t.offset);
      advance_to(end);
      out.push_back(std::move(t));
      continue;
    }
    if (std::isdigit((unsigned char)q) || (q == '.' && i + 1 < n && std::isdigit((unsigned char)src[i + 1]))) {
      std::size_t j = i + 1;
      // A sign belongs to a number only after its exponent letter, which is p in hex and e
      // otherwise. So 1e+5 is one token, but 0x1e+5 is three, because e is a digit there.
      const bool hex = q == '0' && j < n && (src[j] == 'x' || src[j] == 'X');
      while (j < n) {
        const char d = src[j];
        const char prev = src[j - 1];
        // ident_char takes in digits, hex digits, exponent letters and suffixes alike. A quote
        // counts as a digit separator only when a letter or digit follows.
        if (ident_char(d) || d == '.' || (d == '\'' && j + 1 < n && std::isalnum((unsigned char)src[j + 1])) ||
            ((d == '+' || d == '-') && (hex ? (prev == 'p' || prev == 'P') : (prev == 'e' || prev == 'E'))))
          ++j;
        else
          break;
      }
      t.kind = TokenKind::number;
      t.text = src.substr(i, j - i);
      i = j;
      out.push_back(std::move(t));
      continue;
    }
    t.kind = TokenKind::punct;
    // A character that begins no listed punctuator becomes a token by itself, so the lexer moves
    // forward on unknown bytes too.
    t.text = std::string(1, q);
    for (const char* p : punctuators) {
      const std::string s = p;
      if (src.compare(i, s.size(), s) == 0) {
        t.text = s;
        break;
      }
    }
    i += t.text.size();
    out.push_back(std::move(t));
  }
  return out;
}

std::string kind_name(Kind k) {
  switch (k) {
    case Kind::strictness: return "strictness";
    case Kind::off_by_one: return "off by one";
    case Kind::drop_condition: return "dropped condition";
    case Kind::drop_statement: return "dropped statement";
    case Kind::swap_operands: return "swapped operands";
    case Kind::initial_value: return "initial value";
  }
  return "?";
}

namespace {

const std::set<std::string>& keywords() {
  static const std::set<std::string> k = {
      "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "co_await",
      "co_return", "co_yield", "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue",
      "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
      "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
      "noexcept", "not", "nullptr", "operator", "or", "private", "protected", "public", "register",
      "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static", "static_assert",
      "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
      "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while"};
  return k;
}

bool is_keyword(const std::string& s) { return keywords().count(s) > 0; }

// Which tokens the mutants may touch, and what each comparison-like token is.
struct Analysis {
  // Both references must outlive the analysis. The three vectors run parallel to t and are indexed
  // by token.
  const std::string& src;
  const std::vector<Token>& t;
  std::vector<bool> skip;        // inside code that cannot decide an answer
  std::vector<bool> comparison;  // a '<', '>', '<=', '>=' that compares (not a template's bracket)
  std::vector<int> match;        // the matching bracket of '(' ')' '[' ']' '{' '}', or -1
};

bool is(const Token& x, const char* s) { return x.kind == TokenKind::punct && x.text == s; }
bool is_word(const Token& x, const char* s) { return x.kind == TokenKind::identifier && x.text == s; }

// A '<' opens a template's arguments when a matching '>' follows before
// anything an argument list cannot hold.
bool opens_template(const std::vector<Token>& t, const std::vector<int>& match, std::size_t i, int& close) {
  if (i == 0) return false;
  // Only a name, `template` or a cast keyword can come before template arguments, so the '<' in `3
  // < x` or `) < x` is ruled out at once.
  const Token& prev = t[i - 1];
  if (is_word(prev, "template") || is_word(prev, "static_cast") || is_word(prev, "const_cast") ||
      is_word(prev, "reinterpret_cast") || is_word(prev, "dynamic_cast")) {
  } else if (prev.kind != TokenKind::identifier || is_keyword(prev.text)) {
    return false;
  }
  int depth = 1;
  // The scan gives up after 95 tokens, which bounds the work spent on each '<'.
  for (std::size_t j = i + 1; j < t.size() && j < i + 96; ++j) {
    const Token& x = t[j];
    if (x.kind == TokenKind::punct) {
      if (x.text == "(" || x.text == "[") {
        if (match[j] < 0) return false;
        // Bracketed parts are jumped over whole, so a '<' or '>' inside them does not change the
        // depth.
        j = std::size_t(match[j]);
        continue;
      }
      // Depth counts the open angle brackets. In vector<vector<int>> it goes 1, 2, and the final
      // ">>" takes it to 0, which is the close.
      if (x.text == "<") ++depth;
      else if (x.text == ">") --depth;
      else if (x.text == ">>") depth -= 2;
      else if (x.text != "::" && x.text != "," && x.text != "*" && x.text != "&" && x.text != "&&" && x.text != "...")
        return false;
      // In an argument list && can only end a reference type, so '>' or ',' must follow. This
      // keeps `a < b && c > d` from being read as a template.
      if (x.text == "&&" && !(j + 1 < t.size() && (is(t[j + 1], ">") || is(t[j + 1], ",")))) return false;
      if (depth <= 0) {
        close = int(j);
        return true;
      }
    }
  }
  return false;
}

// The end (exclusive, a token index) of the statement or block that starts at `from`.
std::size_t statement_end(const Analysis& a, std::size_t from) {
  const auto& t = a.t;
  if (from >= t.size()) return t.size();
  // A block ends just after its closing brace; one whose brace has no match is taken to run to the
  // end of the tokens.
  if (is(t[from], "{")) return a.match[from] < 0 ? t.size() : std::size_t(a.match[from]) + 1;
  for (std::size_t j = from; j < t.size(); ++j) {
    // Nested brackets are stepped over, so a ';' inside a lambda's body or a for header does not
    // end the statement.
    if ((is(t[j], "(") || is(t[j], "[") || is(t[j], "{")) && a.match[j] >= 0) {
      j = std::size_t(a.match[j]);
      continue;
    }
    if (is(t[j], ";")) return j + 1;
    // A closing bracket met here belongs to the surrounding code, so it is left out of the range.
    // Callers that need a full statement check that the last token is ';'.
    if (is(t[j], ")") || is(t[j], "]") || is(t[j], "}")) return j;
  }
  return t.size();
}

// Whether the '(' at `open` is the header of an if, while, for or switch.
bool header_open(const std::vector<Token>& t, std::size_t open) {
  if (open == 0 || !is(t[open], "(")) return false;
  const Token& k = t[open - 1];
  // In `if constexpr (` the word before the bracket is constexpr, so the `if` is one token further
  // back.
  if (is_word(k, "constexpr")) return open >= 2 && is_word(t[open - 2], "if");
  return is_word(k, "if") || is_word(k, "while") || is_word(k, "for") || is_word(k, "switch");
}

Analysis analyse(const std::string& src, const std::vector<Token>& t) {
  Analysis a{src, t, std::vector<bool>(t.size(), false), std::vector<bool>(t.size(), false),
             std::vector<int>(t.size(), -1)};
  std::vector<std::size_t> stack;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::punct) continue;
    const std::string& s = t[i].text;
    if (s == "(" || s == "[" || s == "{") stack.push_back(i);
    else if (s == ")" || s == "]" || s == "}") {
      const char want = s == ")" ? '(' : s == "]" ? '[' : '{';
      // A closer that does not fit the innermost opener is ignored and keeps -1, and the opener
      // stays on the stack. Code that follows a match must therefore allow for its absence.
      if (!stack.empty() && t[stack.back()].text[0] == want) {
        a.match[i] = int(stack.back());
        a.match[stack.back()] = int(i);
        stack.pop_back();
      }
    }
  }
  // Comparisons: every '<', '>', '<=', '>=' that is not a template's bracket,
  // nor part of an operator's name or a lambda's arrow.
  std::vector<bool> bracket(t.size(), false);
  for (std::size_t i = 0; i < t.size(); ++i) {
    int close = -1;
    // A '<' already marked by an outer template is not examined again, since the pass below marked
    // everything up to the outer close.
    if (is(t[i], "<") && !bracket[i] && opens_template(t, a.match, i, close)) {
      bracket[i] = true;
      // The brackets inside belong to nested templates.
      for (int j = int(i) + 1; j <= close; ++j)
        if (is(t[std::size_t(j)], "<") || is(t[std::size_t(j)], ">") || is(t[std::size_t(j)], ">>"))
          bracket[std::size_t(j)] = true;
    }
  }
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Token& x = t[i];
    if (x.kind != TokenKind::punct || bracket[i]) continue;
    if (x.text != "<" && x.text != ">" && x.text != "<=" && x.text != ">=") continue;
    // In `operator<` the sign is part of a name, and changing it would declare another function.
    if (i > 0 && is_word(t[i - 1], "operator")) continue;
    if (i + 1 < t.size() && is_word(t[i + 1], "operator")) continue;
    a.comparison[i] = true;
  }
  // Code that cannot decide an answer. The segments between ';', '{', '}' and
  // the closing ')' of a statement's header: one holding a string literal is
  // a message (or --help); the branch a header with one guards goes with it.
  std::size_t seg = 0;
  // Marks the segment when it holds a string or is an assertion, and reports whether it did. It
  // does not move seg; the caller does that.
  auto close_segment = [&](std::size_t end) {  // [seg, end)
    bool text = false;
    for (std::size_t j = seg; j < end; ++j) text = text || t[j].kind == TokenKind::string;
    if (seg < end && (is_word(t[seg], "static_assert") || is_word(t[seg], "assert"))) text = true;
    if (text)
      for (std::size_t j = seg; j < end; ++j) a.skip[j] = true;
    return text;
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Token& x = t[i];
    if (x.kind != TokenKind::punct) continue;
    if (x.text == ";" || x.text == "{" || x.text == "}") {
      close_segment(i);
      seg = i + 1;
    } else if (x.text == "(" && header_open(t, i) && a.match[i] > int(i)) {
      close_segment(i);
      seg = i;
      const std::size_t close = std::size_t(a.match[i]);
      // A string in the header takes the guarded code with it: for `if (arg == "--help") {
      // usage(); }` both the condition and the block are skipped.
      if (close_segment(close + 1)) {
        const std::size_t body = statement_end(a, close + 1);
        for (std::size_t j = close + 1; j < body; ++j) a.skip[j] = true;
      }
      // The header is one segment; what it guards starts the next.
      i = t[i - 1].text == "for" ? i : close;
      // For a `for` the scan goes on just inside the bracket, so the header's own semicolons split
      // it again. After other headers it goes on behind the closing bracket.
      seg = i + 1;
    }
  }
  // The last tokens may have no ';' or '}' after them, so what is left is closed here.
  close_segment(t.size());
  return a;
}

// `true` and `false` are in the keyword set, so they have to be let in by name.
bool simple_operand(const Token& x) {
  return x.kind == TokenKind::number || (x.kind == TokenKind::identifier && !is_keyword(x.text)) ||
         is_word(x, "true") || is_word(x, "false");
}

// Tokens that may stand just before a swapped pair's left operand, and just
// after its right one, so that the pair is a whole operand of its context.
bool left_context(const Token& x) {
  // Operators that bind as tightly as the swapped one are absent. In `c * a - b` the left operand
  // is really c * a, and swapping the two tokens would regroup the expression, so '*' is refused
  // here.
  static const std::set<std::string> ok = {"(", "=", ",", ";", "{", "&&", "||", "?", ":", "+=", "-=", "*=",
                                           "/=", "%=", "[", "!=", "=="};
  return (x.kind == TokenKind::punct && ok.count(x.text)) || is_word(x, "return");
}
bool right_context(const Token& x) {
  // These would make the right token only the start of a longer operand, as in `a - b * c` or `n -
  // f(x)`. The off-by-one rule for a comparison's bound uses the same test, so `i < v.size()` does
  // not become `(v + 1).size()`.
  static const std::set<std::string> bad = {"(", "[", ".", "->", "::", "*", "/", "%", "++", "--", "<", "{"};
  return !(x.kind == TokenKind::punct && bad.count(x.text)) && x.kind != TokenKind::identifier &&
         x.kind != TokenKind::number;
}

bool assignment_op(const Token& x) {
  static const std::set<std::string> ops = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="};
  return x.kind == TokenKind::punct && ops.count(x.text);
}

// An integer literal: its value and suffix.
bool integer_literal(const std::string& s, unsigned long long& value, std::string& suffix) {
  std::size_t j = 0;
  value = 0;
  // A lone "0" gets past both prefix tests because of the size check, and is read as decimal.
  if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X' || s[1] == 'b' || s[1] == 'B')) return false;
  if (s.size() > 1 && s[0] == '0') return false;  // octal
  for (; j < s.size() && (std::isdigit((unsigned char)s[j]) || s[j] == '\''); ++j) {
    if (s[j] == '\'') continue;
    // Tested before the multiplication: the largest result is 10^18 * 10 + 9, which still fits in
    // 64 unsigned bits, and so does that value plus one.
    if (value > 1000000000000000000ULL) return false;
    value = value * 10 + unsigned(s[j] - '0');
  }
  if (j == 0) return false;
  // What follows the digits must be a pure integer suffix. "10uL" gives 10 and "uL", while "1.5"
  // and "1e9" leave ".5" and "e9" and are refused.
  suffix = s.substr(j);
  for (char c : suffix)
    if (c != 'u' && c != 'U' && c != 'l' && c != 'L' && c != 'z' && c != 'Z') return false;
  return true;
}

// Collects the mutants of one analysis. Every change goes through add, so this is where skipped
// code and changes without effect are filtered out.
struct Maker {
  const Analysis& a;
  std::vector<Mutant> out;
  // A change of the bytes from token `first` to token `last` (inclusive).
  void add(Kind k, std::size_t first, std::size_t last, const std::string& replacement) {
    // One skipped token in the range is enough to discard the change.
    for (std::size_t j = first; j <= last; ++j)
      if (a.skip[j]) return;
    // The range is in source bytes, so blanks and comments between the two tokens belong to the
    // original text and are replaced with it.
    const std::size_t from = a.t[first].offset, to = a.t[last].offset + a.t[last].text.size();
    Mutant m;
    m.kind = k;
    m.offset = from;
    m.length = to - from;
    m.original = a.src.substr(from, to - from);
    m.replacement = replacement;
    m.line = a.t[first].line;
    // A replacement equal to the original is dropped, for instance when an if's condition is
    // already `true`.
    if (m.original != m.replacement) out.push_back(std::move(m));
  }
  std::string text(std::size_t first, std::size_t last) const {
    return a.src.substr(a.t[first].offset, a.t[last].offset + a.t[last].text.size() - a.t[first].offset);
  }
};

}  // namespace

// Goes over the tokens once and tries each rule at each token, so one place can give several
// mutants. They are alternatives, each made to be applied alone to the unchanged source. Sorting
// and removing duplicates come last.
std::vector<Mutant> mutants(const std::string& source) {
  const std::vector<Token> t = lex(source);
  const Analysis a = analyse(source, t);
  Maker mk{a, {}};
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Token& x = t[i];
    // A comparison's strictness, and the bound it compares with off by one.
    if (a.comparison[i]) {
      // Each pair differs only where the two sides are equal: `i < n` becomes `i <= n`, which lets
      // i == n through.
      static const std::pair<const char*, const char*> flips[] = {{"<", "<="}, {"<=", "<"}, {">", ">="}, {">=", ">"}};
      for (const auto& [from, to] : flips)
        if (x.text == from) mk.add(Kind::strictness, i, i, to);
      // Only a bound that is a single name is handled here; a number is changed by the rule for
      // constants below. The added brackets keep the sum together whatever operator follows.
      if (i + 1 < n && t[i + 1].kind == TokenKind::identifier && !is_keyword(t[i + 1].text) &&
          (i + 2 >= n || right_context(t[i + 2]))) {
        mk.add(Kind::off_by_one, i + 1, i + 1, "(" + t[i + 1].text + " + 1)");
        mk.add(Kind::off_by_one, i + 1, i + 1, "(" + t[i + 1].text + " - 1)");
      }
    }
    // A constant off by one.
    unsigned long long v = 0;
    std::string suffix;
    if (x.kind == TokenKind::number && integer_literal(x.text, v, suffix)) {
      // The number is written again from its value, so digit separators go and the suffix stays:
      // 1'000u becomes 1001u and 999u. Zero gets no lower neighbour.
      mk.add(Kind::off_by_one, i, i, std::to_string(v + 1) + suffix);
      if (v > 0) mk.add(Kind::off_by_one, i, i, std::to_string(v - 1) + suffix);
    }
    // A dropped condition: an operand of && or || at the top of a condition,
    // or an if's whole condition.
    if (x.kind == TokenKind::punct && x.text == "(" && header_open(t, i) && a.match[i] > int(i) &&
        !is_word(t[i - 1], "switch")) {
      const std::size_t close = std::size_t(a.match[i]);
      std::size_t from = i + 1, to = close;  // the condition: [from, to)
      std::vector<std::size_t> semis;
      for (std::size_t j = from; j < to; ++j) {
        if ((is(t[j], "(") || is(t[j], "[") || is(t[j], "{")) && a.match[j] > int(j)) j = std::size_t(a.match[j]);
        else if (is(t[j], ";")) semis.push_back(j);
      }
      const bool is_for = is_word(t[i - 1], "for");
      // In a classic for the condition lies between the two semicolons, and in an if with an
      // initialiser it follows the last one. A range for gets an empty range, which turns off both
      // rules below.
      if (is_for && semis.size() == 2) from = semis[0] + 1, to = semis[1];
      else if (!is_for && !semis.empty()) from = semis.back() + 1;
      else if (is_for) from = to;  // a range for
      std::vector<std::size_t> ops;
      // Nested brackets are jumped over, so only operators at the top of the condition are
      // collected. Once a ternary or assignment has emptied the range, operators found later have
      // no effect, because from < to stays false.
      for (std::size_t j = from; j < to; ++j) {
        if ((is(t[j], "(") || is(t[j], "[") || is(t[j], "{")) && a.match[j] > int(j)) j = std::size_t(a.match[j]);
        else if (is(t[j], "&&") || is(t[j], "||")) ops.push_back(j);
        else if (is(t[j], "?") || is(t[j], "=")) ops.clear(), from = to;  // a ternary or assignment: left alone
      }
      if (from < to && !ops.empty()) {
        // `a && b || c` has operands starting at a, b and c. The mutants drop "a &&", then "&& b",
        // then "|| c", so exactly one operator goes with each operand and the rest still parses.
        std::vector<std::size_t> starts = {from};
        for (std::size_t op : ops) starts.push_back(op + 1);
        for (std::size_t k = 0; k < starts.size(); ++k) {
          const std::size_t first = starts[k], last = (k + 1 < starts.size() ? ops[k] : to) - 1;
          if (first > last) continue;
          // The operand with the operator after it (the first one) or before it.
          if (k == 0) mk.add(Kind::drop_condition, first, ops[0], "");
          else mk.add(Kind::drop_condition, ops[k - 1], last, "");
        }
      } else if (from < to && is_word(t[i - 1], "if") && !(i >= 2 && is_word(t[i - 2], "constexpr"))) {
        // With no && or || there is no operand to take out, so the whole condition is replaced.
        mk.add(Kind::drop_condition, from, to - 1, "true");
      }
    }
    // A dropped statement: an expression statement that starts a statement.
    if (i > 0) {
      const Token& p = t[i - 1];
      // A ')' starts a statement only when it closes a header; after a call or a cast the next
      // token continues an expression.
      const bool starts = is(p, ";") || is(p, "{") || is(p, "}") || is_word(p, "else") ||
                          (is(p, ")") && a.match[i - 1] >= 0 && header_open(t, std::size_t(a.match[i - 1])));
      bool expression = false;
      if (starts && (is_word(x, "break") || is_word(x, "continue")) && i + 1 < n && is(t[i + 1], ";")) {
        expression = true;
      } else if (starts && x.kind == TokenKind::identifier && !is_keyword(x.text)) {
        // Steps over a qualified name, so that in `std::swap(a, b);` the token examined is the '('
        // after swap.
        std::size_t j = i + 1;
        while (j + 1 < n && is(t[j], "::") && t[j + 1].kind == TokenKind::identifier) j += 2;
        if (j < n) {
          const Token& y = t[j];
          // A declaration such as `Token t;` has another name here instead of an operator or
          // bracket, so it is not taken for an expression.
          expression = assignment_op(y) || is(y, "++") || is(y, "--") || is(y, "(") || is(y, ".") ||
                       is(y, "->") || (is(y, "[") && j == i + 1);
        }
      } else if (starts && (is(x, "++") || is(x, "--")) && i + 1 < n && t[i + 1].kind == TokenKind::identifier) {
        expression = true;
      }
      if (expression) {
        // A ';' is left in place of the statement. Without it, dropping `y();` from `if (x) y();`
        // would make the next statement the body of the if.
        const std::size_t end = statement_end(a, i);
        if (end > i && end <= n && is(t[end - 1], ";")) mk.add(Kind::drop_statement, i, end - 1, ";");
      }
    }
    // Swapped operands of a binary operator whose operands are single tokens.
    if (x.kind == TokenKind::punct && i >= 2 && i + 2 < n &&
        (x.text == "-" || x.text == "/" || x.text == "%" || x.text == "<<" || a.comparison[i]) &&
        simple_operand(t[i - 1]) && simple_operand(t[i + 1]) && left_context(t[i - 2]) && right_context(t[i + 2]) &&
        t[i - 1].text != t[i + 1].text)
      mk.add(Kind::swap_operands, i - 1, i + 1, t[i + 1].text + " " + x.text + " " + t[i - 1].text);
    // Swapped indices: a[i][j] to a[j][i].
    if (is(x, "[") && i + 5 < n && simple_operand(t[i + 1]) && is(t[i + 2], "]") && is(t[i + 3], "[") &&
        simple_operand(t[i + 4]) && is(t[i + 5], "]") && t[i + 1].text != t[i + 4].text && i > 0 &&
        t[i - 1].kind == TokenKind::identifier)
      mk.add(Kind::swap_operands, i, i + 5, "[" + t[i + 4].text + "][" + t[i + 1].text + "]");
    // A wrong initial value: TYPE NAME = INIT, INIT to 0 (to 1 when it is 0).
    if (x.kind == TokenKind::identifier && !is_keyword(x.text) && i >= 1 && i + 2 < n && is(t[i + 1], "=")) {
      // The token before the name must look like the end of a type. A plain assignment `x = 5;`
      // has ';' or a bracket there, and in `vector<int> v = w` the '>' counts because it is not a
      // comparison.
      const Token& type = t[i - 1];
      const bool typed = (type.kind == TokenKind::identifier && (!is_keyword(type.text) || is_word(type, "int") ||
                                                                  is_word(type, "long") || is_word(type, "auto") ||
                                                                  is_word(type, "bool") || is_word(type, "char") ||
                                                                  is_word(type, "unsigned") || is_word(type, "double"))) ||
                         (is(type, ">") && !a.comparison[i - 1]);
      if (typed) {
        std::size_t end = i + 2;
        // The initialiser ends at the first ';', ',' or closing bracket outside nested brackets,
        // so the comma in `int x = f(a, b);` does not cut it short.
        for (; end < n; ++end) {
          const Token& y = t[end];
          if ((is(y, "(") || is(y, "[") || is(y, "{")) && a.match[end] > int(end)) {
            end = std::size_t(a.match[end]);
            continue;
          }
          if (is(y, ";") || is(y, ",") || is(y, ")") || is(y, "}") || is(y, "]")) break;
        }
        if (end < n && end > i + 2) {
          const std::string init = mk.text(i + 2, end - 1);
          mk.add(Kind::initial_value, i + 2, end - 1, init == "0" ? "1" : "0");
        }
      }
    }
  }
  // In source order, each text once.
  std::stable_sort(mk.out.begin(), mk.out.end(), [](const Mutant& p, const Mutant& q) { return p.offset < q.offset; });
  // The key leaves out the kind. For `int i = 0;` the initial-value and off-by-one rules both turn
  // 0 into 1; the initial-value mutant was made first, the stable sort keeps it first, and so it
  // is the one that stays.
  std::vector<Mutant> unique;
  std::unordered_set<std::string> seen;
  for (Mutant& m : mk.out) {
    const std::string key = std::to_string(m.offset) + ":" + std::to_string(m.length) + ":" + m.replacement;
    if (seen.insert(key).second) unique.push_back(std::move(m));
  }
  return unique;
}

// `source` must be the text the mutant was made from. Offsets of other mutants do not fit the
// result, so changes cannot be stacked by calling this repeatedly.
std::string apply(const std::string& source, const Mutant& m) {
  assert(m.offset + m.length <= source.size());
  std::string s = source.substr(0, m.offset);
  s += m.replacement;
  s += source.substr(m.offset + m.length);
  return s;
}

namespace {

// A run of blanks and newlines becomes one space, and none is kept at either end. Text longer than
// `most` is cut so that it has exactly `most` characters with the dots.
std::string one_line(const std::string& s, std::size_t most = 60) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (c == '\n' || c == '\t' || c == ' ' || c == '\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  if (out.size() > most) out = out.substr(0, most - 3) + "...";
  return out;
}

}  // namespace

std::string describe(const Mutant& m) {
  std::string s = "'";
  s += one_line(m.original);
  // An empty replacement comes from a dropped operand and ";" from a dropped statement; both read
  // as a removal.
  if (m.replacement.empty() || m.replacement == ";") return s += "' dropped";
  s += "' to '";
  s += one_line(m.replacement);
  return s += "'";
}

// Picks indices evenly over the whole range, always from 0 on: total 10 and count 4 give 0, 2, 5,
// 7. Below the early return count is less than total, so the indices are distinct and rising.
std::vector<std::size_t> spread_sample(std::size_t total, std::size_t count) {
  std::vector<std::size_t> out;
  if (count >= total) {
    for (std::size_t i = 0; i < total; ++i) out.push_back(i);
    return out;
  }
  for (std::size_t k = 0; k < count; ++k) out.push_back(k * total / count);  // total is at most a few million
  return out;
}

namespace {

// A newline at the end adds no empty last line, so "a\nb" and "a\nb\n" give the same two lines,
// and empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// `#include "PATH"`: PATH, else "".
std::string quoted_include(const std::string& line) {
  // Blanks are allowed before and after the '#'. An include in angle brackets gives "", so callers
  // treat it as an ordinary line.
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return "";
  const std::size_t close = line.find('"', i + 1);
  return close == std::string::npos ? "" : line.substr(i + 1, close - i - 1);
}

bool pragma_once(const std::string& line) {
  std::string words;
  for (char c : line)
    if (c != ' ' && c != '\t') words += c;
  return words == "#pragmaonce";
}

// Replays how the single file was put together, checking it line by line. `pos` is shared by the
// nested calls and moves only forward; `out` must have as many elements as `lines`.
struct Inliner {
  const std::vector<std::string>& lines;
  const std::string& root;
  std::vector<Origin>& out;
  std::set<std::string> seen;
  std::size_t pos = 0;

  bool inline_file(const std::string& rel, bool header) {
    // A file seen before adds no lines, so a repeated include succeeds without moving pos. This
    // also ends the recursion when headers include each other.
    if (!seen.insert(rel).second) return true;
    std::string text;
    {
      FILE* f = std::fopen((root + "/" + rel).c_str(), "rb");
      if (!f) return false;
      char buf[65536];
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
      std::fclose(f);
    }
    // The file's text must be announced by its marker line at the current position. The marker
    // itself gets no origin.
    if (pos >= lines.size() || lines[pos] != "// ---- " + rel) return false;
    ++pos;
    const std::vector<std::string> own = lines_of(text);
    for (std::size_t k = 0; k < own.size(); ++k) {
      const std::string inc = quoted_include(own[k]);
      if (!inc.empty()) {
        // The include line has no counterpart in the joined text, where the included file's lines
        // stand in its place. The path is taken from the root, not from the including file's
        // folder.
        if (!inline_file(inc, true)) return false;
      } else if (!(header && pragma_once(own[k]))) {
        // Any difference from the file on disk stops the replay, so that a line is not credited to
        // a file that has changed since.
        if (pos >= lines.size() || lines[pos] != own[k]) return false;
        out[pos++] = {rel, int(k) + 1};
      }
    }
    return true;
  }
};

}  // namespace

// The result has one element per line of `single`, or is empty when there is no marker line or the
// replay fails; a partial mapping is not returned. Lines outside the marked files keep a default
// Origin.
std::vector<Origin> origins(const std::string& single, const std::string& root) {
  const std::vector<std::string> lines = lines_of(single);
  std::vector<Origin> out(lines.size());
  Inliner in{lines, root, out, {}, 0};
  bool any = false;
  while (in.pos < lines.size()) {
    const std::string& l = lines[in.pos];
    if (l.rfind("// ---- ", 0) == 0) {
      any = true;
      if (!in.inline_file(l.substr(8), false)) return {};
    } else {
      ++in.pos;
    }
  }
  if (!any) return {};
  return out;
}

std::uint64_t text_hash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ULL;
  // Bytes are read as unsigned so that the hash does not depend on whether char is signed. The
  // product wraps modulo 2^64, and since the multiplication follows each byte, their order counts.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  return h;
}

}  // namespace tk::mutate
