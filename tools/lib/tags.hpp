// Tags and outcomes: the verdict a setter's solution is meant to get (its
// tag, as packages file it) and the verdict it gets on one input (its
// outcome), with their one parser and their words, and the one reading of
// "--solution PATH[:TAG]" that every tool shares.
//
// API, for every tool that takes solutions:
//   Tag t; parse_tag("tl-or-ok", t);       // true; tag_text(t) == "tl-or-ok"
//   tag_names()                            // "ok, wa, tl, ml, re, tl-or-ok, fail", for messages
//   SolutionArg s;
//   std::string err = parse_solution_arg(arg, s, problem);
//     // "" and s.path, s.tag; or the usage error "--solution ARG: ...".
//     // `problem(path)` says why a path cannot be this tool's solution ("" when it can):
//     // executable_problem for the judging tools, a source-file check for pp-package.
//   tag_allows(t, o), tag_needs(t, o), tag_met(t, outcomes)  // does a run, a set of runs, meet a tag
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tk {

enum class Tag { ok, wa, tl, ml, re, tl_or_ok, fail };

std::string tag_text(Tag t);  // "ok", "wa", "tl", "ml", "re", "tl-or-ok", "fail"
bool parse_tag(const std::string& word, Tag& t);
std::string tag_names();  // "ok, wa, tl, ml, re, tl-or-ok, fail"

// ---- What a solution gets on one input

enum class Outcome {
  ok,
  wrong,           // wrong answer
  time,            // time limit (CPU) or time-out (wall)
  memory,          // memory limit
  crash,           // runtime error: a signal or an exit status other than 0
  output,          // output limit
  not_judged,      // no answers to hold it to (the reference failed, or is free and none must agree)
  cannot_execute,  // the solution could not be started: the setter's problem, never a runtime error
  checker_failed,  // the --checker neither accepted nor rejected
};
std::string outcome_name(Outcome o);  // "ok", "wrong answer", "time limit", ...

// Whether a tag lets a solution have outcome `o` on one input (not_judged is
// let through by every tag and counts for none), and whether the outcomes over
// all inputs judged meet it.
bool tag_allows(Tag t, Outcome o);
bool tag_met(Tag t, const std::vector<Outcome>& outcomes);
// Whether outcome `o` is the one the tag waits for (a wrong answer for wa,
// any failure for fail; never for ok and tl-or-ok).
bool tag_needs(Tag t, Outcome o);

// ---- --solution PATH[:TAG]

struct SolutionArg {
  std::string path;
  Tag tag = Tag::ok;
};

// A trailing ":word" is the tag when it names one. A word after the last colon
// that names none (and holds no '/') is an unknown tag, unless the whole
// argument is itself a usable path (a path with a colon in it stays a path).
// `problem(path)` is "" for a path this tool can take as a solution, else why
// not. Returns "" or "--solution ARG: ...".
std::string parse_solution_arg(const std::string& arg, SolutionArg& out,
                               const std::function<std::string(const std::string&)>& problem);

}  // namespace tk
