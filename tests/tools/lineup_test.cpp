// The line-up and its judge, called in-process: how a solution's output is
// compared, which answers it is held to, what its tag asks, and the three
// workflows' reports on small inputs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/common.hpp"
#include "tools/lib/lineup.hpp"
#include "tools/lib/workflows.hpp"

namespace {

namespace fs = std::filesystem;
using tools_test::script;
using tools_test::temp_dir;

// Takes the folder from the path of one known program, so "/b/peel_waves_set" gives "/b". The cut
// is at the last slash, so the path must contain one.
std::string bin_dir() {
  const std::string p = harness::bin("peel_waves_set");
  return p.substr(0, p.rfind('/'));
}

// Shell-quoted because the result is pasted into the bodies of generated scripts, where a blank or
// quote in the build path would otherwise split the command.
std::string program(const std::string& name) { return tk::shell_quote(harness::bin(name)); }

// Takes the request by value, so filling in the bin folder leaves the caller's copy alone and
// tests can change a request and build again. The check is an EXPECT because an ASSERT needs a
// function returning void; on an error the failure is recorded and the line-up is returned as it
// stands.
tk::LineUp lineup(const std::string& task, tk::LineUpRequest r) {
  r.bin = bin_dir();
  tk::LineUp l;
  const std::string err = tk::make_lineup(*tk::find_task(task), r, l);
  EXPECT_EQ(err, "");
  return l;
}

// Two test cases of peeling inside the common ground: answers 2 and 1.
const char* const two_cases = "2\n3 2\n1 2\n2 3\n2 1\n1 2\n";

// Only answers the question. GTEST_SKIP returns from the function it stands in, so the skip itself
// has to be written in the body of each test.
bool programs_built() { return tools_test::built(*tk::find_task("peeling")); }

// ---- How a solution's output is compared

struct CompareCase {
  const char* name;
  // Used as a printf format, so a literal percent sign must be doubled: "printf %%s" reaches the
  // script as "printf %s". A body without %s is fine, since printf ignores a surplus argument.
  const char* body;  // the solution (%s: peel_waves_multiset)
  tk::Compare compare;
  const char* text;  // its cell, from the start
  tk::Outcome outcome;
};

// The correct output is "2\n1\n". Tokens ignores the white space between answers and only remarks
// on it, while exact blames the first answer whose bytes differ. Blanks for newlines give "2 1 ",
// which is already off at answer 1. $(...) strips just the last newline and leaves "2\n1", so
// there answer 2 is blamed. A surplus 5 is answer 3, and "21" is one token that is not 2. A bad
// exit outranks correct output.
const CompareCase compare_cases[] = {
    {"correct", "exec %s", tk::Compare::tokens, "ok", tk::Outcome::ok},
    {"spaces_for_newlines", "%s | tr '\\n' ' '", tk::Compare::tokens, "ok (not byte-identical: no final newline)",
     tk::Outcome::ok},
    {"spaces_for_newlines_exact", "%s | tr '\\n' ' '", tk::Compare::exact, "wrong answer (answer 1)", tk::Outcome::wrong},
    {"crlf", "%s | sed 's/$/\\r/'", tk::Compare::tokens, "ok (not byte-identical: \\r in its line ends)", tk::Outcome::ok},
    {"crlf_exact", "%s | sed 's/$/\\r/'", tk::Compare::exact, "wrong answer (answer 1)", tk::Outcome::wrong},
    {"no_final_newline", "printf %%s \"$(%s)\"", tk::Compare::tokens, "ok (not byte-identical: no final newline)",
     tk::Outcome::ok},
    {"no_final_newline_exact", "printf %%s \"$(%s)\"", tk::Compare::exact, "wrong answer (answer 2)", tk::Outcome::wrong},
    {"second_wrong", "%s | awk 'NR == 2 { print 7; next } { print }'", tk::Compare::tokens, "wrong answer (answer 2)",
     tk::Outcome::wrong},
    {"one_missing", "%s | head -1", tk::Compare::tokens, "wrong answer (answer 2)", tk::Outcome::wrong},
    {"one_more", "%s; echo 5", tk::Compare::tokens, "wrong answer (answer 3)", tk::Outcome::wrong},
    {"joined_tokens", "echo 21", tk::Compare::tokens, "wrong answer (answer 1)", tk::Outcome::wrong},
    {"exit1_after_correct_answers", "%s; exit 1", tk::Compare::tokens, "runtime error (exit 1)", tk::Outcome::crash},
    {"segv", "kill -SEGV $$", tk::Compare::tokens, "runtime error (signal SEGV)", tk::Outcome::crash},
};

// A file that cannot be started is the setter's problem, never the
// solution's runtime error.
TEST(Comparison, CannotExecuteIsNoRuntimeError) {
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir("no_shebang");
  const std::string path = dir + "/sol";
  // Without a "#!" line the kernel refuses to execute the file, although a shell would have run
  // the same text. The mode set below rules out missing permission as the cause.
  std::ofstream(path) << "exec /bin/true\n";
  chmod(path.c_str(), 0755);
  tk::LineUpRequest r;
  // Tagged re on purpose: if the failed start were counted as a runtime error, the tag would be
  // met and the setter would never notice the broken file.
  r.solutions = {path + ":re"};
  const tk::LineUp l = lineup("peeling", r);
  const tk::Judgement j = tk::judge_input(l, two_cases, tk::JudgeOptions{});
  // Cells follow the order of the entries, programs first and solutions after them, so with a
  // single solution its cell is the last.
  EXPECT_EQ(j.cells.back().outcome, tk::Outcome::cannot_execute);
  EXPECT_EQ(j.cells.back().text.rfind("cannot execute " + path + ": ", 0), 0u) << j.cells.back().text;
  EXPECT_FALSE(tk::tag_met(tk::Tag::re, {j.cells.back().outcome}));
  fs::remove_all(dir);
}

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own; TEST_P needs a fixture that names the parameter type. The
// instantiation runs as the suite Cases/Comparison, so it does not clash with the plain TESTs of
// the suite Comparison.
class Comparison : public testing::TestWithParam<CompareCase> {};

TEST_P(Comparison, CellAndOutcome) {
  const CompareCase& c = GetParam();
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir(c.name);
  // The body with the quoted program path filled in has to fit in 511 characters plus the
  // terminating null; snprintf cuts off anything longer.
  char body[512];
  std::snprintf(body, sizeof body, c.body, program("peel_waves_multiset").c_str());
  tk::LineUpRequest r;
  r.solutions = {script(dir + "/sol", body)};
  const tk::LineUp l = lineup("peeling", r);
  tk::JudgeOptions o;
  o.compare = c.compare;
  const tk::Judgement j = tk::judge_input(l, two_cases, o);
  // Fatal, because the cell read next says something about the solution only if the solutions were
  // run.
  ASSERT_TRUE(j.solutions_run);
  const tk::Cell& cell = j.cells.back();
  EXPECT_EQ(cell.text, c.text);
  EXPECT_EQ(cell.outcome, c.outcome) << cell.text;
  fs::remove_all(dir);
}

// The generator makes names such as Cases/Comparison.CellAndOutcome/crlf. GoogleTest wants them
// unique and made of letters, digits and underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, Comparison, testing::ValuesIn(compare_cases),
                         [](const auto& which) { return std::string(which.param.name); });

// The setter's checker, run as `PROG input answer feedback_dir < output`:
// 42 accepts, 43 rejects (with its message), anything else is its failure.
TEST(Comparison, CheckerProtocol) {
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir("checker");
  tk::LineUpRequest r;
  // Prints 20 and 10 where the reference says 2 and 1. A plain comparison would call that wrong,
  // so an ok can come only from the checker.
  r.solutions = {script(dir + "/sol", "exec " + program("peel_waves_multiset") + " | awk '{ print $1 * 10 }'")};
  const tk::LineUp l = lineup("peeling", r);
  struct Row {
    const char* checker;
    const char* text;
    tk::Outcome outcome;
  };
  // The first checker accepts an answer ten times the reference's, reading
  // the files it is given and the output on its standard input.
  const Row rows[] = {
      {"test -s \"$1\" && test -d \"$3\" && awk 'NR == FNR { a[FNR] = $1 * 10; next } { if ($1 != a[FNR]) exit 1 }' "
       "\"$2\" - && exit 42; exit 43",
       "ok", tk::Outcome::ok},
      {"echo 'answer 2 is off' > \"$3/judgemessage.txt\"; exit 43", "wrong answer (checker): answer 2 is off",
       tk::Outcome::wrong},
      {"exit 0", "checker failed: exit 0 (42 accepts, 43 rejects)", tk::Outcome::checker_failed},
      // A checker's own failure is never a wrong answer, so a solution tagged wa does not meet its tag by it.
      {"exit 1", "checker failed: exit 1 (42 accepts, 43 rejects)", tk::Outcome::checker_failed},
  };
  for (const Row& row : rows) {
    tk::JudgeOptions o;
    o.compare = tk::Compare::checker;
    // Each row overwrites the same checker file, which works because a row's judging is over
    // before the next script is written.
    o.checker = script(dir + "/checker", row.checker);
    const tk::Judgement j = tk::judge_input(l, two_cases, o);
    EXPECT_EQ(j.cells.back().text, row.text) << row.checker;
    EXPECT_EQ(j.cells.back().outcome, row.outcome) << row.checker;
    // Tag wa must be met in exactly the row where the checker exits with 43: neither acceptance
    // nor a failing checker counts as a wrong answer.
    EXPECT_EQ(tk::tag_met(tk::Tag::wa, {j.cells.back().outcome}), row.outcome == tk::Outcome::wrong) << row.checker;
  }
  fs::remove_all(dir);
}

// ---- Which answers a solution is held to

TEST(Reference, AFailedReferenceGivesWayToAProgramThatMustAgree) {
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir("fallback");
  tk::LineUpRequest r;
  r.programs = {"peel_waves_multiset=" + script(dir + "/crash", "kill -SEGV $$")};
  r.solutions = {script(dir + "/sol", "exec " + program("peel_waves_bucket"))};
  r.answers = "peel_waves_multiset";
  const tk::LineUp l = lineup("peeling", r);
  const tk::Judgement j = tk::judge_input(l, two_cases, tk::JudgeOptions{});
  // Must be fatal: a reference of -1 means there is none, and converted to size_t it would index
  // far outside the entries.
  ASSERT_GE(j.reference, 0);
  EXPECT_EQ(l.entries[std::size_t(j.reference)].name, "peel_waves_set");
  EXPECT_EQ(j.reference_note, "the reference peel_waves_multiset (" + dir + "/crash) was killed by signal SEGV, so peel_waves_set answers");
  EXPECT_EQ(j.cells.back().text, "ok");
  // With no program left that must agree, nothing is judged.
  r.only = "peel_waves_multiset";
  const tk::LineUp alone = lineup("peeling", r);
  const tk::Judgement none = tk::judge_input(alone, two_cases, tk::JudgeOptions{});
  EXPECT_EQ(none.reference, -1);
  EXPECT_EQ(none.cells.back().outcome, tk::Outcome::not_judged);
  EXPECT_EQ(none.cells.back().text, "not judged: the reference peel_waves_multiset (" + dir + "/crash) was killed by signal SEGV");
  fs::remove_all(dir);
}

// A repeated edge frees peel_waves_set, the default reference, on that
// test case's answer: there a solution is held to the programs that must
// agree, and without them it is not judged; never ok by default.
TEST(Reference, WhereTheReferenceIsFree) {
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir("free");
  // Answer 2 is free for peel_waves_set (the edge 1-2 twice).
  const std::string input = "2\n3 2\n1 2\n2 3\n3 3\n1 2\n1 2\n1 3\n";
  tk::LineUpRequest r;
  // Right on answer 1 and absurd on answer 2, the one where peel_waves_set is free. Comparing with
  // the reference's free answer, or skipping it, would hide what is being tested.
  r.solutions = {script(dir + "/nines", "cat >/dev/null; echo 2; echo 999")};
  const tk::LineUp all = lineup("peeling", r);
  const tk::Judgement j = tk::judge_input(all, input, tk::JudgeOptions{});
  ASSERT_TRUE(j.solutions_run);
  EXPECT_EQ(all.entries[std::size_t(j.reference)].name, "peel_waves_set");
  EXPECT_EQ(j.cells.back().text, "wrong answer (answer 2)");
  // Now the free program runs alone. The solution's 999 is just as wrong as before, but nothing
  // that ran is bound on answer 2, so the result must be neither ok nor wrong.
  r.only = "peel_waves_set";
  const tk::LineUp alone = lineup("peeling", r);
  const tk::Judgement k = tk::judge_input(alone, input, tk::JudgeOptions{});
  EXPECT_EQ(k.cells.back().outcome, tk::Outcome::not_judged) << k.cells.back().text;
  EXPECT_EQ(k.cells.back().text,
            "not judged: the reference peel_waves_set is free on answer 2 and no program that must agree there finished");
  fs::remove_all(dir);
}

// The default reference is a program the verdict holds to run: the companion
// where one of the task's own programs must refuse the input for its bound
// (a tree beyond tree_tour_offline's tables), else the first of the task's.
TEST(Reference, DefaultCoversTheInput) {
  const tk::Task& tree = *tk::find_task("tree_tour");
  tk::LineUp l;
  tk::LineUpRequest r;
  r.bin = "/bin";
  // The line-up is put together by hand and nothing is executed, so this test needs no built
  // programs and has no skip.
  l.full = &tree;
  l.task = tree;
  for (std::size_t p = 0; p < tree.programs.size(); ++p) {
    // Entry p stands for program p of the task, so the index that default_reference returns can be
    // used directly in tree.programs.
    l.which.push_back(int(p));
    l.entries.push_back({tk::Entry::program, tree.programs[p], "", int(p), tk::Tag::ok});
  }
  // No solutions are added, so the count of programs is the count of entries.
  l.programs = l.entries.size();
  tk::Verdict v;
  // One exit rule per program, in the task's order. With no program refusing, the first one
  // answers.
  v.exit = {tk::must_run, tk::must_run, tk::must_run, tk::must_run};
  EXPECT_EQ(tk::default_reference(l, v), 0);
  // Program 0 must still run here, yet the must_reject in slot 2 moves the default away from it:
  // the choice depends on the other programs' rules too.
  v.exit = {tk::must_run, tk::must_run, tk::must_reject, tk::must_run};
  EXPECT_EQ(tree.programs[std::size_t(tk::default_reference(l, v))], "tree_tour_timeline");
  // Neither a may_reject in slot 2 nor a must_reject in slot 3 moves the default, so it is back at
  // program 0.
  v.exit = {tk::must_run, tk::must_run, tk::may_reject, tk::must_reject};
  EXPECT_EQ(tk::default_reference(l, v), 0);
}

// ---- The line-up's flags

TEST(LineUp, OneRuleForProgramsAndAnswers) {
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const tk::Task& peeling = *tk::find_task("peeling");
  struct Row {
    tk::LineUpRequest request;
    const char* error;  // from its start; "" for none
  };
  // A solution is known by its file name, so /bin/cat can be named as "cat" in answers. The same
  // peel_waves_scan is accepted when the whole task runs and refused once the only list leaves it
  // out.
  const Row rows[] = {
      {{bin_dir(), {}, "", {}, "peel_waves_scan"}, ""},
      {{bin_dir(), {}, "peel_waves_set", {}, "peel_waves_scan"},
       "--answers: 'peel_waves_scan' is a program of peeling that is not among --programs"},
      {{bin_dir(), {}, "", {"/bin/cat"}, "nosuch"}, "--answers: 'nosuch' is not a program run here nor a solution"},
      {{bin_dir(), {}, "", {"/bin/cat"}, "cat"}, ""},
      {{bin_dir(), {"peel_waves_set=/bin/cat"}, "peel_waves_scan", {}, ""},
       "--program peel_waves_set=/bin/cat: peel_waves_set is not among --programs (peel_waves_scan), so it would not run"},
      {{bin_dir(), {}, "", {"/bin/cat:great"}, ""}, "--solution /bin/cat:great: unknown tag 'great'"},
  };
  for (const Row& row : rows) {
    tk::LineUp l;
    const std::string err = tk::make_lineup(peeling, row.request, l);
    // The empty case needs its own check: an empty prefix matches every string, so the prefix test
    // alone would let an unexpected error pass.
    if (*row.error == 0) EXPECT_EQ(err, "");
    else EXPECT_EQ(err.rfind(row.error, 0), 0u) << err;
  }
  // A stand-in takes its program's place, under a name that says whose build it is.
  tk::LineUp l;
  ASSERT_EQ(tk::make_lineup(peeling, {bin_dir(), {"peel_waves_scan=/bin/cat"}, "", {"/bin/cat:wa"}, ""}, l), "");
  ASSERT_EQ(l.programs, 4u);
  EXPECT_EQ(l.entries[2].kind, tk::Entry::stand_in);
  EXPECT_EQ(l.entries[2].name, "peel_waves_scan (/bin/cat)");
  EXPECT_EQ(l.entries[4].name, "cat");
  EXPECT_EQ(l.entries[4].tag, tk::Tag::wa);
  // The line-up turned back into flags, with a leading blank so that it can be appended to a
  // command. The tag is written out again after the solution's path.
  EXPECT_EQ(tk::lineup_args(l), " --bin " + tk::shell_quote(bin_dir()) +
                                    " --program peel_waves_scan=/bin/cat --solution /bin/cat:wa");
}

// ---- Tags

TEST(Tags, MetOverAllInputs) {
  using O = tk::Outcome;
  struct Row {
    const char* tag;
    std::vector<O> outcomes;
    bool met;
  };
  // Read the rows as rules. Tag ok wants nothing but ok and holds for an empty list. Tag wa wants
  // at least one wrong and nothing besides ok, so wrong with time fails it. Outcome not_judged is
  // passed over: it neither spoils ok nor counts as a failure for fail. A file that cannot start
  // does not satisfy fail, and a failed checker does not satisfy ok.
  const Row rows[] = {
      {"ok", {O::ok, O::ok}, true},          {"ok", {O::ok, O::wrong}, false},
      {"ok", {}, true},                      {"wa", {O::ok, O::wrong}, true},
      {"wa", {O::ok, O::ok}, false},         {"wa", {O::wrong, O::time}, false},
      {"tl", {O::time}, true},               {"tl-or-ok", {O::ok, O::time}, true},
      {"tl-or-ok", {O::ok}, true},           {"tl-or-ok", {O::crash}, false},
      {"ml", {O::memory, O::ok}, true},      {"re", {O::crash}, true},
      {"re", {O::memory}, false},            {"fail", {O::ok, O::output}, true},
      {"fail", {O::ok, O::ok}, false},       {"fail", {O::not_judged}, false},
      {"ok", {O::ok, O::not_judged}, true},  {"wa", {O::not_judged, O::wrong}, true},
      {"fail", {O::cannot_execute}, false},  {"ok", {O::checker_failed}, false},
  };
  for (const Row& row : rows) {
    tk::Tag t;
    ASSERT_TRUE(tk::parse_tag(row.tag, t)) << row.tag;
    // The text must survive the round trip through parse_tag, since reports and rebuilt command
    // lines print tags for the user to read or paste back.
    EXPECT_EQ(tk::tag_text(t), row.tag);
    EXPECT_EQ(tk::tag_met(t, row.outcomes), row.met) << row.tag << " over " << row.outcomes.size();
  }
  tk::Tag t;
  // Tags are case-sensitive.
  EXPECT_FALSE(tk::parse_tag("TL", t));
  EXPECT_EQ(tk::tag_names(), "ok, wa, tl, ml, re, tl-or-ok, fail");
}

// ---- The workflows, in-process

TEST(Workflows, SideBySideReport) {
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir("sbs");
  tk::LineUpRequest r;
  // Both scripts run the same correct program and differ only in their tags: the first has none
  // and counts as ok, the second claims fail. So one tag is met and the other is not, whatever the
  // input.
  r.solutions = {script(dir + "/ok", "exec " + program("peel_waves_bucket")),
                 script(dir + "/fails", "exec " + program("peel_waves_bucket")) + ":fail"};
  const tk::LineUp l = lineup("peeling", r);
  tk::SideBySideOptions o;
  const tk::SideBySideReport rep = tk::side_by_side(l, two_cases, o);
  // Every program agrees and both solutions are right; the unmet fail tag alone makes the status
  // 1.
  EXPECT_EQ(rep.status, 1) << rep.out;
  // Four programs and then two solutions. Fatal, because the checks below index up to cell 5.
  ASSERT_EQ(rep.judgement.cells.size(), 6u);
  for (std::size_t e = 0; e < 4; ++e) EXPECT_EQ(rep.judgement.cells[e].mark, tk::Mark::agrees) << e;
  EXPECT_EQ(rep.judgement.cells[4].outcome, tk::Outcome::ok);
  EXPECT_EQ(rep.judgement.cells[5].outcome, tk::Outcome::ok);
  EXPECT_EQ(rep.judgement.reference, 0);
  EXPECT_TRUE(rep.judgement.violations.empty());
  // One value per solution, not per entry: index 0 here belongs to cell 4.
  EXPECT_EQ(rep.tags_met, (std::vector<bool>{true, false}));
  EXPECT_NE(rep.out.find("solution ok: ok (tag ok: met)"), std::string::npos) << rep.out;
  EXPECT_NE(rep.out.find("solution fails: ok (tag fail: NOT met)"), std::string::npos) << rep.out;
  EXPECT_NE(rep.out.find("reference: peel_waves_set (the first program that must accept this input)"), std::string::npos)
      << rep.out;
  EXPECT_NE(rep.out.find("\nended     exit 0"), std::string::npos) << rep.out;
  // The x stands where the number of edges belongs, so the input itself is refused, with status 2
  // instead of the 1 of a failed expectation.
  const tk::SideBySideReport bad = tk::side_by_side(l, "1\n3 x\n", o);
  EXPECT_EQ(bad.status, 2) << bad.out;
  // Words that count what runs and name the reference by its role.
  tk::LineUpRequest one;
  one.only = "peel_waves_bucket";
  one.solutions = {r.solutions[0]};
  // Here "ok" is the solution's file name, not its tag. The solution becomes its own reference,
  // and the report has to say so beside its verdict.
  one.answers = "ok";
  const tk::SideBySideReport alone = tk::side_by_side(lineup("peeling", one), two_cases, o);
  EXPECT_EQ(alone.status, 0) << alone.out;
  const std::string said = tools_test::flat(alone.out);
  EXPECT_NE(said.find("(of the task's 4 programs only peel_waves_bucket runs)"), std::string::npos) << alone.out;
  EXPECT_NE(said.find("reference: ok (--answers)"), std::string::npos) << alone.out;
  EXPECT_NE(said.find("solution ok: ok (the reference) (tag ok: met)"), std::string::npos) << alone.out;
  EXPECT_NE(said.find("result: the one program run as the verdict asks; the solution as its tag says"),
            std::string::npos) << alone.out;
  fs::remove_all(dir);
}

TEST(Workflows, StressReportAndReproducer) {
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir("stress");
  tk::LineUpRequest r;
  // Entry 4, despite its name, runs a real program, while entry 5 loops forever without output.
  // Both claim ok, so a time limit hit by entry 5 breaks its tag.
  r.solutions = {script(dir + "/slow", "exec " + program("peel_waves_bucket")) + ":ok",
                 script(dir + "/spins", "while :; do :; done") + ":ok"};
  const tk::LineUp l = lineup("peeling", r);
  tk::StressOptions o;
  o.base.task = "peeling";
  o.base.shape = "clean";
  o.base.size = 4;
  o.count = 6;
  o.jobs = 2;
  o.judge.time_limit_ms = 200;
  // The same 200 ms as text, for the commands the report prints. It has to match time_limit_ms, or
  // a pasted command would judge under another limit.
  o.judge_args = " --time-limit 200";
  // No runs are granted for shrinking, yet a shrunk block is still expected below, with its own
  // judgement and timing.
  o.shrink_runs = 0;
  o.out_file = dir + "/repro.txt";
  o.tools_dir = "/t";
  // Puts a file under the default name beforehand, to see that a run whose name the user did not
  // choose leaves it alone.
  std::ofstream(o.out_file) << "an earlier reproducer\n";
  // Progress comes at its interval only: none in a run shorter than it.
  long long progress_lines = 0;
  o.progress = [&](const std::string&) { ++progress_lines; };
  o.progress_every = 3600;
  const tk::StressReport rep = tk::stress(l, o);
  EXPECT_EQ(progress_lines, 0);
  EXPECT_EQ(rep.status, 1) << rep.out << rep.error;
  // Cases count from 0, and a solution that never ends must already fail on the first.
  EXPECT_EQ(rep.failed_case, 0) << rep.out;
  ASSERT_TRUE(rep.found && rep.shrunk) << rep.out;
  EXPECT_EQ(rep.found->failure.kind, tk::FailureKind::solution);
  EXPECT_EQ(rep.found->failure.outcome, tk::Outcome::time);
  // Index 5 is four programs plus the second solution, so entry 4 is not blamed along with it.
  EXPECT_EQ(rep.found->failure.entries, std::vector<int>{5});
  EXPECT_TRUE(rep.found->failure.timing());
  // The time the shrunk case took is measured under the limit with its margin,
  // which a solution that spins always passes.
  EXPECT_EQ(rep.shrunk->limit_ms, 200);
  // With a limit of 200 ms the time must reach 0.2 s times the margin, so that a solution just
  // over the limit is not mistaken for one that is clearly too slow.
  EXPECT_GE(rep.shrunk->took_seconds, 0.2 * tk::timing_margin) << rep.out;
  EXPECT_EQ(rep.shrunk->judgement.cells[5].outcome, tk::Outcome::time);
  const std::string out = tools_test::flat(rep.out);
  // The shrunk block says what it found, as the first does.
  EXPECT_NE(out.find("shrunk in"), std::string::npos) << rep.out;
  const std::string shrunk_block = rep.out.substr(rep.out.find("shrunk in"));
  // Fatal, because the next check compares two positions: if neither text were found, both would
  // be npos and compare equal.
  ASSERT_NE(shrunk_block.find("found:"), std::string::npos) << rep.out;
  // Equal positions mean that the first "found:" line of the block is the one about spins.
  EXPECT_EQ(shrunk_block.find("found:   spins (tag ok) gets time limit"), shrunk_block.find("found:")) << rep.out;
  EXPECT_NE(out.find("violates the verdict (a solution's time limit; the first case)"), std::string::npos) << rep.out;
  EXPECT_NE(out.find("a timing verdict, found under a CPU limit of 200 ms"), std::string::npos) << rep.out;
  EXPECT_NE(out.find("--time-limit 200"), std::string::npos) << rep.out;
  // The default name is taken: the earlier file stays, the new one has a name of its own.
  EXPECT_NE(rep.saved, o.out_file);
  std::string earlier;
  ASSERT_TRUE(tk::read_file(o.out_file, earlier));
  EXPECT_EQ(earlier, "an earlier reproducer\n");
  EXPECT_TRUE(fs::exists(rep.saved)) << rep.out;
  // A file named by --out is replaced, and the report says so.
  o.out_given = true;
  o.out_file = dir + "/named.txt";
  std::ofstream(o.out_file) << "an earlier reproducer\n";
  const tk::StressReport named = tk::stress(l, o);
  EXPECT_EQ(named.saved, o.out_file);
  EXPECT_NE(named.out.find("saved: " + o.out_file + " (replacing the earlier file of that name)"), std::string::npos)
      << named.out;
  // A tag not met: the first line says so, as the status does.
  tk::LineUpRequest fail;
  // A correct solution that claims to fail. No single case violates anything, so the unmet tag
  // shows only once the whole run is over.
  fail.solutions = {script(dir + "/right", "exec " + program("peel_waves_bucket")) + ":fail"};
  o.count = 2;
  const tk::StressReport unmet = tk::stress(lineup("peeling", fail), o);
  EXPECT_EQ(unmet.status, 1) << unmet.out;
  const std::string first = unmet.out.substr(0, unmet.out.find('\n'));
  // Words such as "all held" in the first line would contradict the status of 1.
  EXPECT_EQ(first.find("all held"), std::string::npos) << first;
  EXPECT_NE(first.find("2 cases held (2 inside, 0 outside;"), std::string::npos) << first;
  EXPECT_NE(first.find("but a solution's tag is NOT met"), std::string::npos) << first;
  EXPECT_EQ(unmet.tags_met, std::vector<bool>{false});
  // One count per solution: it ran in both cases and was right in each, so needed stays at 0.
  EXPECT_EQ(unmet.ran, std::vector<long long>{2});
  EXPECT_EQ(unmet.needed, std::vector<long long>{0});
  // A solution that cannot be executed (no #! line) is the setter's line:
  // nothing shrunk or saved.
  const std::string no_shebang = dir + "/no_shebang";
  std::ofstream(no_shebang) << "exec /bin/true\n";
  chmod(no_shebang.c_str(), 0755);
  tk::LineUpRequest setter;
  setter.solutions = {no_shebang};
  // A name not used so far, since named.txt already exists and would make the check for an unsaved
  // file meaningless.
  o.out_file = dir + "/never.txt";
  const tk::StressReport refused = tk::stress(lineup("peeling", setter), o);
  EXPECT_EQ(refused.status, 3) << refused.out << refused.error;
  ASSERT_TRUE(refused.found);
  EXPECT_EQ(refused.found->failure.kind, tk::FailureKind::cannot_execute);
  EXPECT_FALSE(refused.shrunk);
  EXPECT_EQ(refused.saved, "");
  EXPECT_FALSE(fs::exists(o.out_file));
  EXPECT_EQ(refused.error.rfind("no_shebang: cannot execute " + no_shebang + ": ", 0), 0u) << refused.error;
  fs::remove_all(dir);
}

TEST(Workflows, InvocationsReport) {
  if (!programs_built()) GTEST_SKIP() << "peeling programs are not built yet";
  const std::string dir = temp_dir("invocations");
  tk::LineUpRequest r;
  r.solutions = {script(dir + "/mine", "exec " + program("peel_waves_bucket"))};
  const tk::LineUp l = lineup("peeling", r);
  tk::InvocationsOptions o;
  // This file is never created: the lines are handed over in o.text.
  o.script = dir + "/tests.txt";
  o.text = "gen peeling --seed 1 --size 6\ngen peeling --seed 2 --size 9\n";
  o.dir = dir + "/set";
  const tk::InvocationsReport rep = tk::invocations(l, o);
  EXPECT_EQ(rep.status, 0) << rep.out << rep.error;
  ASSERT_EQ(rep.tests, (std::vector<std::string>{"01", "02"}));
  ASSERT_EQ(rep.cells.size(), 2u);
  // One row per test, with the columns in entry order: the four programs say agrees, the solution
  // says ok.
  EXPECT_EQ(rep.cells[0], (std::vector<std::string>{"agrees", "agrees", "agrees", "agrees", "ok"}));
  EXPECT_EQ(rep.references, (std::vector<std::string>{"peel_waves_set", "peel_waves_set"}));
  EXPECT_EQ(rep.tags_met, std::vector<bool>{true});
  EXPECT_EQ(rep.programs_kept, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(rep.statuses, (std::vector<int>{tk::inside, tk::inside}));
  ASSERT_EQ(rep.judged.size(), 2u);
  // Test 02, entry 4: the solution, right after the four programs.
  EXPECT_EQ(rep.judged[1][4].outcome, tk::Outcome::ok);
  EXPECT_EQ(rep.markdown, o.dir + "/invocations.md");
  EXPECT_NE(tools_test::flat(rep.out).find("mine (" + dir + "/mine): tag ok, met (ok on the 2 tests judged)"), std::string::npos) << rep.out;
  // A set the reference cannot answer is not written, and the earlier set stays.
  tk::LineUpRequest crash = r;
  crash.only = "peel_waves_scan";
  crash.programs = {"peel_waves_scan=" + script(dir + "/crash", "kill -SEGV $$")};
  const tk::LineUp cl = lineup("peeling", crash);
  // One test where the earlier set had two, so writing this set would make 02 and 02.a stale. That
  // 02.a is still there at the end shows that the failed run did not clear the folder.
  o.text = "gen peeling --seed 5 --size 6\n";
  const tk::InvocationsReport failed = tk::invocations(cl, o);
  EXPECT_EQ(failed.status, 2) << failed.out;
  EXPECT_EQ(failed.error.rfind("no answers for test 01: the reference peel_waves_scan (" + dir + "/crash) was killed by signal SEGV", 0), 0u)
      << failed.error;
  EXPECT_TRUE(fs::exists(o.dir + "/02.a"));
  fs::remove_all(dir);
}

}  // namespace
