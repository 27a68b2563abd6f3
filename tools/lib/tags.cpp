// Tags and outcomes: their words, their one parser, and whether outcomes meet a tag.
#include "tools/lib/tags.hpp"

#include <cassert>

namespace tk {

namespace {

struct TagWord {
  Tag tag;
  const char* word;
};
// Both directions read this table, so a word from tag_text parses back to the same tag, and its
// row order is the order tag_names lists. A tag without a row would print as "" and its word would
// be refused.
const TagWord tag_words[] = {{Tag::ok, "ok"}, {Tag::wa, "wa"}, {Tag::tl, "tl"},         {Tag::ml, "ml"},
                             {Tag::re, "re"}, {Tag::tl_or_ok, "tl-or-ok"}, {Tag::fail, "fail"}};

}  // namespace

std::string tag_text(Tag t) {
  for (const TagWord& w : tag_words)
    if (w.tag == t) return w.word;
  return "";
}

// The match is exact, case included; on false `t` is left as it was, so a caller must not read it
// unless it set it first.
bool parse_tag(const std::string& word, Tag& t) {
  for (const TagWord& w : tag_words)
    if (word == w.word) return t = w.tag, true;
  return false;
}

std::string tag_names() {
  std::string s;
  for (const TagWord& w : tag_words) s += (s.empty() ? "" : ", ") + std::string(w.word);
  return s;
}

std::string outcome_name(Outcome o) {
  switch (o) {
    case Outcome::ok: return "ok";
    case Outcome::wrong: return "wrong answer";
    case Outcome::time: return "time limit";
    case Outcome::memory: return "memory limit";
    case Outcome::crash: return "runtime error";
    case Outcome::output: return "output limit";
    case Outcome::not_judged: return "not judged";
    case Outcome::cannot_execute: return "cannot execute";
    case Outcome::checker_failed: return "checker failed";
  }
  return "";
}

bool tag_allows(Tag t, Outcome o) {
  if (o == Outcome::ok || o == Outcome::not_judged) return true;
  // Decided before the switch, so that even fail, which takes every outcome reaching it there, is
  // not satisfied by a solution that never started or a checker that broke.
  if (o == Outcome::cannot_execute || o == Outcome::checker_failed) return false;
  switch (t) {
    case Tag::ok: return false;
    case Tag::wa: return o == Outcome::wrong;
    // Both tags tolerate the same outcomes; they part in tag_needs, where tl waits for a time
    // limit and tl-or-ok waits for nothing.
    case Tag::tl:
    case Tag::tl_or_ok: return o == Outcome::time;
    case Tag::ml: return o == Outcome::memory;
    case Tag::re: return o == Outcome::crash;
    case Tag::fail: return true;
  }
  return false;
}

bool tag_needs(Tag t, Outcome o) {
  switch (t) {
    case Tag::ok:
    case Tag::tl_or_ok: return false;
    case Tag::wa: return o == Outcome::wrong;
    case Tag::tl: return o == Outcome::time;
    case Tag::ml: return o == Outcome::memory;
    case Tag::re: return o == Outcome::crash;
    // Asking tag_allows keeps cannot_execute and checker_failed from counting as the awaited
    // failure.
    case Tag::fail: return o != Outcome::ok && o != Outcome::not_judged && tag_allows(t, o);
  }
  return false;
}

bool tag_met(Tag t, const std::vector<Outcome>& outcomes) {
  // Tags that wait for nothing start out met, so an empty list meets ok and tl-or-ok but no other
  // tag. For tl, {ok, time} is met, {ok, ok} is not, and {time, wrong} fails at wrong.
  bool needed = t == Tag::ok || t == Tag::tl_or_ok;
  for (Outcome o : outcomes) {
    if (!tag_allows(t, o)) return false;
    needed = needed || tag_needs(t, o);
  }
  return needed;
}

std::string parse_solution_arg(const std::string& arg, SolutionArg& out,
                               const std::function<std::string(const std::string&)>& problem) {
  assert(problem);
  out = SolutionArg{};
  out.path = arg;
  const std::size_t colon = arg.rfind(':');
  // A '/' after the last colon means the colon belongs to a folder name: "a:b/sol" is all path,
  // while "a:b/sol:wa" has the word "wa".
  const bool has_word = colon != std::string::npos && arg.find('/', colon) == std::string::npos;
  Tag t;
  // A known tag wins without asking whether the whole argument is a path, so a file really named
  // "sol:wa" is read as "sol" tagged wa.
  if (has_word && parse_tag(arg.substr(colon + 1), t)) {
    out.path = arg.substr(0, colon);
    out.tag = t;
  } else if (has_word && colon + 1 < arg.size() && !problem(arg).empty()) {
    return "--solution " + arg + ": unknown tag '" + arg.substr(colon + 1) + "' (" + tag_names() + ")";
  }
  // Also reached by "sol:", whose empty word is no tag, so the colon stays in the path. On an
  // error `out` is already filled in.
  if (const std::string why = problem(out.path); !why.empty()) return "--solution " + arg + ": " + out.path + ": " + why;
  return "";
}

}  // namespace tk
