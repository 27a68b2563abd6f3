// pp-strength: the lexer and the mutation operators on small sources, and one
// measured run of a small solution on a small script: a mutant the script
// rejects, one it misses that the stress tells apart, and the test written
// for it beside a file of the same name that stays as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/tools/common.hpp"
#include "tools/lib/mutate.hpp"
#include "tools/lib/render.hpp"
#include "tools/lib/strength.hpp"

namespace {

namespace mu = tk::mutate;
namespace st = tk::strength;

// Keeps only each token's text, so a whole token stream compares against a plain list; kinds and
// lines are dropped here and have to be checked on the tokens themselves.
std::vector<std::string> texts(const std::vector<mu::Token>& tokens) {
  std::vector<std::string> out;
  for (const mu::Token& t : tokens) out.push_back(t.text);
  return out;
}

TEST(StrengthLexer, SkipsCommentsAndPreprocessorLinesAndKeepsLiteralsWhole) {
  const std::string src =
      "#include <vector>\n"
      "#define TWICE(x) \\\n  ((x) * 2)\n"
      "// a < b\n"
      "int f(int a) { /* a <= 3 */ return a<<=1, a >= 1'000'000ULL; }\n"
      "const char* s = \"if (a < b) x++;\", *r = R\"q(a < b)\" )q\";\n"
      "char c = '<';\n";
  const std::vector<mu::Token> tokens = mu::lex(src);
  EXPECT_EQ(texts(tokens), (std::vector<std::string>{
                               "int", "f", "(", "int", "a", ")", "{", "return", "a", "<<=", "1", ",", "a", ">=",
                               "1'000'000ULL", ";", "}", "const", "char", "*", "s", "=", "\"if (a < b) x++;\"", ",",
                               "*", "r", "=", "R\"q(a < b)\" )q\"", ";", "char", "c", "=", "'<'", ";"}));
  EXPECT_EQ(tokens[0].line, 5);
  EXPECT_EQ(tokens.back().line, 7);
  // Index 22 is the quoted string after s =, and index 32 is '<'. Adding or removing a token in
  // the source above shifts both.
  EXPECT_EQ(tokens[22].kind, mu::TokenKind::string);
  EXPECT_EQ(tokens[32].kind, mu::TokenKind::character);
}

// Every mutant of one small source, as "kind: description".
std::vector<std::string> all_of(const std::string& src) {
  std::vector<std::string> out;
  for (const mu::Mutant& m : mu::mutants(src)) out.push_back(mu::kind_name(m.kind) + ": " + mu::describe(m));
  return out;
}

// Matches a whole element, not a part of one, so the expected texts must equal kind, colon and
// description to the letter.
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(StrengthMutants, EachOperatorOnTheCodeItMeans) {
  // Both lists are partial: made must appear and not_made must not, while a mutant in neither list
  // passes unnoticed.
  struct Case {
    const char* source;
    std::vector<std::string> made, not_made;
  };
  // An operand of a logical chain is dropped together with one neighbouring operator so the rest
  // still parses: without 'a &&', the while condition reads b > 0 || c. A starting value becomes
  // 0, except that a 0 becomes 1, since 0 to 0 would change nothing. In the fail("too many") row
  // the guard still gets mutants although the call itself is never dropped.
  const Case cases[] = {
      {"void f(int i, int n) { if (i < n) g(); }",
       {"strictness: '<' to '<='", "off by one: 'n' to '(n + 1)'", "off by one: 'n' to '(n - 1)'",
        "swapped operands: 'i < n' to 'n < i'", "dropped condition: 'i < n' to 'true'", "dropped statement: 'g();' dropped"},
       {}},
      {"int f(int a) { return a >= 10; }",
       {"strictness: '>=' to '>'", "off by one: '10' to '11'", "off by one: '10' to '9'"},
       {}},
      // A template's brackets are no comparison; a shift is no comparison either.
      {"std::vector<std::pair<int, int>> v; auto x = static_cast<long>(y) << 2;",
       {"off by one: '2' to '3'"},
       {"strictness: '<' to '<='", "strictness: '>' to '>='"}},
      {"void f() { while (a && b > 0 || c) x += 1; }",
       {"dropped condition: 'a &&' dropped", "dropped condition: '&& b > 0' dropped", "dropped condition: '|| c' dropped",
        "dropped statement: 'x += 1;' dropped"},
       {"dropped condition: 'a && b > 0 || c' to 'true'"}},
      {"void f() { for (int i = 0; i < n; ++i) { if (seen[i]) continue; s = s - d[i][j]; } }",
       {"initial value: '0' to '1'", "dropped statement: 'continue;' dropped", "swapped operands: '[i][j]' to '[j][i]'",
        "dropped statement: 's = s - d[i][j];' dropped"},
       {"dropped statement: 'int i = 0;' dropped"}},
      {"long long best = a[0]; int k = 5;",
       {"initial value: 'a[0]' to '0'", "initial value: '5' to '0'", "off by one: '5' to '6'"},
       {}},
      {"int r = x - y;", {"swapped operands: 'x - y' to 'y - x'"}, {}},
      // Messages and what a condition on a text guards cannot decide an answer.
      {"void f(const std::string& a) { if (a == \"--help\") { n = 1; return; } fail(\"bad \" + std::to_string(n + 1)); }",
       {},
       {"off by one: '1' to '2'", "dropped statement: 'n = 1;' dropped", "dropped condition: 'a == \"--help\"' to 'true'"}},
      {"void f() { if (n > limit) fail(\"too many\"); static_assert(N < 10); }",
       {"strictness: '>' to '>='", "dropped condition: 'n > limit' to 'true'"},
       {"strictness: '<' to '<='", "dropped statement: 'fail(\"too many\");' dropped"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = all_of(c.source);
    // Gathers what was made only for the failure message, so a missing mutant can be compared with
    // its near matches.
    std::string listed;
    for (const std::string& g : got) listed += "\n  " + g;
    for (const std::string& m : c.made) {
      EXPECT_TRUE(has(got, m)) << c.source << ": no " << m << "; made:" << listed;
    }
    for (const std::string& m : c.not_made) {
      EXPECT_FALSE(has(got, m)) << c.source << ": made " << m;
    }
  }
}

TEST(StrengthMutants, ApplyChangesOnlyItsBytesInSourceOrderEachTextOnce) {
  const std::string src = "int f(int a, int b) {\n  if (a < b && b > 0) return a - b;\n  return 0;\n}\n";
  const std::vector<mu::Mutant> ms = mu::mutants(src);
  // Guards the loop below, which would pass without checking anything if no mutants came back.
  ASSERT_GT(ms.size(), 5u);
  std::vector<std::string> made;
  for (std::size_t i = 0; i < ms.size(); ++i) {
    if (i > 0) {
      // Equal offsets are allowed because one place can have several mutants, such as a number
      // raised and lowered by one.
      EXPECT_LE(ms[i - 1].offset, ms[i].offset);
    }
    const std::string text = mu::apply(src, ms[i]);
    // A mutant equal to its source could not be rejected by any test.
    EXPECT_NE(text, src);
    EXPECT_EQ(text.substr(0, ms[i].offset), src.substr(0, ms[i].offset));
    // The tail starts after the replacement in the mutant but after the original length in the
    // source. For '<' to '<=' that is offset + 2 against offset + 1.
    EXPECT_EQ(text.substr(ms[i].offset + ms[i].replacement.size()), src.substr(ms[i].offset + ms[i].length));
    // Looks before the text is stored, otherwise each mutant would find itself. Two operators that
    // arrive at the same program must count once.
    EXPECT_FALSE(has(made, text)) << mu::describe(ms[i]) << " twice";
    made.push_back(text);
  }
  EXPECT_EQ(all_of(src), all_of(src)) << "the same source, the same mutants";
}

TEST(StrengthMutants, TheSampleIsSpreadAndTheSameEveryTime) {
  // The picks agree with i * 10 / 4 rounded down: 0, 2.5, 5 and 7.5 give 0, 2, 5 and 7.
  EXPECT_EQ(mu::spread_sample(10, 4), (std::vector<std::size_t>{0, 2, 5, 7}));
  // Asking for more than there are gives each index once, with no repeats to fill up the count.
  EXPECT_EQ(mu::spread_sample(3, 5), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_TRUE(mu::spread_sample(7, 0).empty());
}

TEST(StrengthMutants, LinesOfASingleFileMapBackToTheirFiles) {
  const std::string root = tools_test::temp_dir("strength_origins");
  // The unnamed stream closes at the end of its statement, so the contents are on disk before
  // origins reads them.
  std::ofstream(root + "/a.hpp") << "#pragma once\nint a();\n";
  std::ofstream(root + "/main.cpp") << "#include \"a.hpp\"\n#include \"a.hpp\"\nint main() {\n  return a();\n}\n";
  // The second include of a.hpp leaves no trace here, and no marker shows where main.cpp resumes
  // after the header. Lines therefore have to be placed by following the real files.
  const std::string single = "// made\n#define X 1\n// ---- main.cpp\n// ---- a.hpp\nint a();\nint main() {\n  return a();\n}\n";
  const std::vector<mu::Origin> o = mu::origins(single, root);
  // One origin for each line of the single file, markers included; the indexes below rely on it.
  ASSERT_EQ(o.size(), 8u);
  EXPECT_EQ(o[4].file, "a.hpp");
  EXPECT_EQ(o[4].line, 2);
  EXPECT_EQ(o[6].file, "main.cpp");
  EXPECT_EQ(o[6].line, 4);
  // A file changed since: no place is claimed.
  std::ofstream(root + "/main.cpp") << "#include \"a.hpp\"\nint main() { return 1; }\n";
  // One line that no longer matches empties the whole result, even for the unchanged a.hpp.
  EXPECT_TRUE(mu::origins(single, root).empty());
}

// A small correct degree-peeling solution: recounts the degrees among the
// vertices left before each wave.
constexpr const char* small_peeling = R"(#include <cstdio>
#include <utility>
#include <vector>
int main() {
  long long t;
  if (std::scanf("%lld", &t) != 1) return 1;
  while (t-- > 0) {
    int n, m;
    if (std::scanf("%d %d", &n, &m) != 2) return 1;
    std::vector<std::pair<int, int>> e(m);
    for (auto& [a, b] : e)
      if (std::scanf("%d %d", &a, &b) != 2) return 1;
    std::vector<char> gone(n + 1, 0);
    int left = n, waves = 0;
    while (left > 0) {
      std::vector<long long> deg(n + 1, 0);
      for (auto [a, b] : e)
        if (!gone[a] && !gone[b]) ++deg[a], ++deg[b];
      long long top = -1;
      for (int v = 1; v <= n; ++v)
        if (!gone[v] && deg[v] > top) top = deg[v];
      for (int v = 1; v <= n; ++v)
        if (!gone[v] && deg[v] == top) gone[v] = 1, --left;
      waves++;
    }
    std::printf("%d\n", waves);
  }
}
)";

TEST(StrengthRun, ASmallSolutionOnASmallScript) {
  const tk::Task& task = *tk::find_task("peeling");
  if (!tools_test::built(task)) GTEST_SKIP() << "the peeling programs are not built";
  const std::string dir = tools_test::temp_dir("strength_run");
  std::ofstream(dir + "/small.cpp") << small_peeling;
  // One graph: a single vertex without edges, one wave.
  std::ofstream(dir + "/tests.txt") << "gen peeling --seed 1 --cases 1 --n 1 --m 0 --shape random\n";
  std::filesystem::create_directories(dir + "/more");
  // Takes a name the tool could choose for its own test; the odd content lets the end of the test
  // show that it was not overwritten.
  std::ofstream(dir + "/more/strength-peeling-01.in") << "the setter's own\n";
  st::Options o;
  o.task = "peeling";
  o.script = dir + "/tests.txt";
  o.solution = dir + "/small.cpp";
  o.bin = harness::bin("");
  o.cache = dir + "/cache";
  o.add_to = dir + "/more";
  o.jobs = 4;
  o.seconds = 5;  // the mutants every test accepts and nothing tells apart use all of it
  o.shrink_seconds = 3;
  o.size = 4;
  o.time_limit_ms = 500;  // a mutant that never ends its loop stops soon
  const st::Result r = st::measure(o);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.status, st::tests_missing) << tk::render::strength_text(r);
  // Dropping the wave count is rejected by the one test; dropping a degree
  // is not, and the stress tells it apart.
  const st::MutantResult* count = nullptr;
  // Both pointers look into r.mutants, so they hold only while r lives unchanged.
  const st::MutantResult* degree = nullptr;
  for (const st::MutantResult& m : r.mutants) {
    // Without waves++ the loop still ends, as left keeps falling, but 0 is printed where the
    // single vertex needs 1. That is why the outcome below is wrong and not a timeout.
    if (m.mutant.kind == mu::Kind::drop_statement && m.mutant.original == "waves++;") count = &m;
    // The script's graph has no edges, so this condition never runs there. Four vertices with
    // edges 1-2 and 1-3 show the change: after vertex 1 goes, 2 and 3 still count a degree of 1,
    // so vertex 4 waits for a third wave where the right answer is 2.
    if (m.mutant.kind == mu::Kind::drop_condition && m.mutant.original == "!gone[a] &&") degree = &m;
  }
  ASSERT_NE(count, nullptr) << tk::render::strength_text(r);
  EXPECT_EQ(count->status, st::Status::killed);
  EXPECT_EQ(count->test, 0);
  EXPECT_EQ(count->outcome, tk::Outcome::wrong);
  ASSERT_NE(degree, nullptr) << tk::render::strength_text(r);
  ASSERT_EQ(degree->status, st::Status::told_apart) << tk::render::strength_text(r);
  // Must hold before the cast below, which would turn a negative index into a huge one.
  ASSERT_GE(degree->added, 0);
  const st::AddedTest& added = r.added[std::size_t(degree->added)];
  // A new name beside the setter's file, which stays as it was.
  EXPECT_NE(added.path, dir + "/more/strength-peeling-01.in");
  // The script line names the file relative to the folder of tests.txt, not by its full path.
  EXPECT_EQ(added.file_line, "file more/" + std::filesystem::path(added.path).filename().string());
  std::string text;
  ASSERT_TRUE(tk::read_file(dir + "/more/strength-peeling-01.in", text));
  EXPECT_EQ(text, "the setter's own\n");
  ASSERT_TRUE(tk::read_file(added.path, text));
  EXPECT_EQ(text, added.input);
  // Here text holds the added test, read last from disk; it must itself be an input the task's
  // strict rules accept.
  EXPECT_EQ(tk::classify_strict(task, text).status, tk::inside);
  // One mutant killed and another missed keep the figure strictly between its two ends.
  EXPECT_GT(r.figure(), 0.0);
  EXPECT_LT(r.figure(), 100.0);
  const std::string shown = tools_test::flat(tk::render::strength_text(r));
  EXPECT_NE(shown.find(added.file_line), std::string::npos) << shown;
  EXPECT_NE(shown.find(tk::render::strength_figure(r)), std::string::npos) << shown;

  // Again from the cache: nothing compiled twice, the same verdicts.
  o.seconds = 0;
  // The cache folder stays set, while no folder for added tests is given, so this run leaves the
  // first run's files alone.
  o.add_to.clear();
  const st::Result again = st::measure(o);
  EXPECT_EQ(again.cached, (long long)again.mutants.size() + 1);
  // The loop indexes both lists together. It compares only killed or not, because telling the
  // remaining mutants apart was the work of the stress, which gets no time here.
  ASSERT_EQ(again.mutants.size(), r.mutants.size());
  for (std::size_t i = 0; i < r.mutants.size(); ++i)
    EXPECT_EQ(again.mutants[i].status == st::Status::killed, r.mutants[i].status == st::Status::killed);
}

TEST(StrengthTool, UsageAndRefusals) {
  EXPECT_EQ(tools_test::tool("strength", {"--help"}).status, 0);
  const harness::Result version = tools_test::tool("strength", {"--version"});
  EXPECT_EQ(version.status, 0);
  // Finding the prefix at position 0 with rfind(..., 0) is a starts-with check.
  EXPECT_EQ(version.out.rfind(tk::tool_name("strength") + " ", 0), 0u);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const std::string dir = tools_test::temp_dir("strength_tool");
  std::ofstream(dir + "/bad.txt") << "frobnicate\n";
  // Bad arguments and an unreadable or malformed script end with 3, an unreadable solution with 2.
  // The malformed script must be reported with its file and line, bad.txt:1, and tree_tour_rebuild
  // is a real program but of another task.
  const Case cases[] = {
      {{"nosuch"}, 3, "nosuch"},
      {{"peeling", "--max-mutants", "0x10"}, 3, "--max-mutants"},
      {{"peeling", dir + "/missing.txt"}, 3, "cannot read"},
      {{"peeling", dir + "/bad.txt"}, 3, "bad.txt:1"},
      {{"peeling", "--program", "tree_tour_rebuild"}, 3, "not an accepted program"},
      {{"peeling", "--solution", dir + "/none.cpp", "--cache", dir + "/c"}, 2, "cannot read"},
  };
  for (const Case& c : cases) {
    const harness::Result r = tools_test::tool("strength", c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " ...: " << r.err;
    // Exactly one newline means the refusal is a single line, with no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind(tk::tool_name("strength") + ": ", 0), 0u) << r.err;
  }
}

}  // namespace
