// The package workflow called in-process: which folders it writes into, that
// it writes whole or not at all, and that it refuses what a judge would fail.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness.hpp"
#include "tools/lib/package.hpp"
#include "tools/lib/render.hpp"
#include "tools/lib/script.hpp"

namespace {

const std::string fixtures = PACKAGE_FIXTURES;

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

void put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string slurp(const std::string& path) {
  std::string s;
  tk::read_file(path, s);
  return s;
}

// A scratch folder with a sources folder whose only accepted program is the
// setter's peeling solution and whose validator takes everything.
struct PackageTest : ::testing::Test {
  std::string root;
  void SetUp() override {
    char name[] = "/tmp/pp-package-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root = name;
    mkdir((root + "/sources").c_str(), 0755);
    mkdir((root + "/sources/accepted").c_str(), 0755);
    put(root + "/sources/validator.cpp", slurp(fixtures + "/accept_all.cpp"));
    put(root + "/sources/invalid_inputs.txt", "# none: this validator rejects nothing\n");
    // The setter's solution in the place of one of the task's programs.
    put(root + "/sources/accepted/peel_waves_set.cpp", slurp(fixtures + "/peeling/mine.cpp"));
    // The build's single-file generator, which the package carries.
    put(root + "/sources/generator.cpp", slurp(std::string(PACKAGE_DIR) + "/peeling/generator.cpp"));
    put(root + "/sources/answer_validator.cpp", slurp(std::string(PACKAGE_DIR) + "/peeling/answer_validator.cpp"));
  }
  void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
  tk::PackageOptions options(const std::string& dir) {
    tk::PackageOptions o;
    o.task = "peeling";
    o.dir = root + "/" + dir;
    o.tests = fixtures + "/small.txt";
    o.sources = root + "/sources";
    return o;
  }
  // The entries of the scratch folder: nothing of a run is left beside the package.
  int entries() {
    int n = 0;
    FILE* p = popen(("ls -A '" + root + "' | wc -l").c_str(), "r");
    char buf[32] = {};
    if (p && std::fgets(buf, sizeof buf, p)) n = std::atoi(buf);
    if (p) pclose(p);
    return n;
  }
};

TEST_F(PackageTest, WritesTheLegacyLayoutAndReplacesOnlyItsOwnPackage) {
  tk::PackageOptions o = options("peel");
  o.solutions = {{fixtures + "/peeling/wrong.cpp", tk::Tag::wa}};
  tk::PackageReport r = tk::make_package(o);
  ASSERT_EQ(r.status, 0) << r.problem;
  for (const char* f : {"problem.yaml", "problem_statement/problem.en.tex", "input_validators/validator.cpp",
                        "data/sample/01.in", "data/sample/01.ans", "data/sample/01.desc", "data/secret/02.desc",
                        "submissions/accepted/peel_waves_set.cpp", "submissions/wrong_answer/wrong.cpp",
                        "generators/pp-gen.cpp", "generators/remake.sh"})
    EXPECT_TRUE(exists(o.dir + "/" + f)) << f;
  EXPECT_EQ(slurp(o.dir + "/data/sample/01.ans"), "3\n2\n");
  // Each test said as a command relative to the package, none with a path of this machine.
  EXPECT_EQ(slurp(o.dir + "/data/secret/01.desc"),
            "generators/pp-gen peeling --seed 2 --size 10 --shape random --cases 5 --n 6 --m 5\n");
  EXPECT_EQ(slurp(o.dir + "/data/sample/01.desc"), "cat generators/data/sample-01.in\n");
  const std::string yaml = slurp(o.dir + "/problem.yaml");
  EXPECT_NE(yaml.find("name: Degree Peeling\n"), std::string::npos);
  EXPECT_EQ(yaml.find("time_limit"), std::string::npos) << "legacy leaves the time limit to the judge";
  EXPECT_EQ(slurp(o.dir + "/problem_statement/problem.en.tex").find('@'), std::string::npos) << "every bound filled in";
  EXPECT_FALSE(r.explanation_dropped) << "the first sample is the task's own";
  EXPECT_NE(slurp(o.dir + "/problem_statement/problem.en.tex").find("Explanation"), std::string::npos);
  // The same uuid every time.
  const std::string uuid = yaml.substr(yaml.find("uuid: "), 43);
  EXPECT_EQ(tk::make_package(o).status, 0) << "its own package is replaced";
  EXPECT_EQ(slurp(o.dir + "/problem.yaml").substr(slurp(o.dir + "/problem.yaml").find("uuid: "), 43), uuid);
  put(o.dir + "/notes.txt", "mine");
  r = tk::make_package(o);
  EXPECT_EQ(r.status, tk::package_failed);
  EXPECT_NE(r.problem.find("notes.txt"), std::string::npos) << r.problem;
  EXPECT_EQ(slurp(o.dir + "/notes.txt"), "mine");
  EXPECT_EQ(entries(), 2) << "no temporary folder left beside it";
}

// The legacy package's script makes every test and answer again, byte for
// byte, from the generators the package carries (a run line's program too).
TEST_F(PackageTest, TheLegacyPackageRemakesItsData) {
  tk::PackageOptions o = options("again");
  o.tests = fixtures + "/ownsample.txt";
  const tk::PackageReport r = tk::make_package(o);
  ASSERT_EQ(r.status, 0) << r.problem;
  EXPECT_EQ(slurp(o.dir + "/data/secret/02.desc"), "generators/triangle.sh 1\n") << "@t_min@ filled in";
  ASSERT_EQ(std::system(("cp -r '" + o.dir + "' '" + root + "/copy' && rm '" + root + "/copy/data/'*/*.in '" + root +
                         "/copy/data/'*/*.ans").c_str()),
            0);
  const harness::Result made = harness::run_shell("sh '" + root + "/copy/generators/remake.sh' 2>&1", "", 600000);
  ASSERT_EQ(made.status, 0) << made.out;
  for (const char* f : {"sample/01.in", "sample/01.ans", "secret/01.in", "secret/01.ans", "secret/02.in", "secret/02.ans"})
    EXPECT_EQ(slurp(root + "/copy/data/" + f), slurp(o.dir + "/data/" + f)) << f;
}

TEST_F(PackageTest, RefusesAFolderItDidNotMakeAndTakesAnEmptyOne) {
  mkdir((root + "/theirs").c_str(), 0755);
  put(root + "/theirs/a.txt", "x");
  tk::PackageReport r = tk::make_package(options("theirs"));
  EXPECT_EQ(r.status, tk::package_failed);
  EXPECT_NE(r.problem.find("not a folder this tool wrote"), std::string::npos) << r.problem;
  EXPECT_EQ(slurp(root + "/theirs/a.txt"), "x");
  mkdir((root + "/empty").c_str(), 0755);
  EXPECT_EQ(tk::make_package(options("empty")).status, 0);
  EXPECT_TRUE(exists(root + "/empty/problem.yaml"));
  // A symbolic link to a folder is named as one, and neither it nor the folder is touched.
  ASSERT_EQ(symlink((root + "/empty").c_str(), (root + "/link").c_str()), 0);
  r = tk::make_package(options("link"));
  EXPECT_EQ(r.status, tk::package_failed);
  EXPECT_EQ(r.problem, root + "/link is a symbolic link: name the folder itself, or a new one");
}

// A work folder of a killed run is removed and named; one whose run still
// holds it means another run is writing the same folder.
TEST_F(PackageTest, LeftoversOfAKilledRunAndARunAtOnce) {
  const std::string left = root + "/.peel.pp-package-xBh7P2";
  mkdir(left.c_str(), 0755);
  mkdir((left + "/tree").c_str(), 0755);
  put(left + "/tree/problem.yaml", "half");
  tk::PackageReport r = tk::make_package(options("peel"));
  ASSERT_EQ(r.status, 0) << r.problem;
  EXPECT_EQ(r.leftovers, std::vector<std::string>{left});
  EXPECT_FALSE(exists(left));
  EXPECT_NE(tk::render::package_lines(r)[0].find("removed " + left), std::string::npos);

  const std::string live = root + "/.new.pp-package-Q1w2E3";
  mkdir(live.c_str(), 0755);
  const int fd = open(live.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  r = tk::make_package(options("new"));
  close(fd);
  EXPECT_EQ(r.status, tk::package_failed);
  EXPECT_EQ(r.problem, root + "/new is being written by another run");
  EXPECT_TRUE(exists(live)) << "the other run's folder is left alone";
  EXPECT_FALSE(exists(root + "/new"));
}

TEST_F(PackageTest, A2025PackageCarriesItsTimeLimitAndTheTagsLegacyLacks) {
  tk::PackageOptions o = options("modern");
  o.format = tk::PackageFormat::v2025_09;
  o.solutions = {{fixtures + "/crash.cpp", tk::Tag::fail}, {fixtures + "/peeling/mine.cpp", tk::Tag::tl_or_ok}};
  tk::PackageReport r = tk::make_package(o);
  ASSERT_EQ(r.status, 0) << r.problem;
  const std::string yaml = slurp(o.dir + "/problem.yaml");
  EXPECT_NE(yaml.find("time_limit: 1.0"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("problem_format_version: 2025-09"), std::string::npos);
  EXPECT_TRUE(exists(o.dir + "/statement/problem.en.tex"));
  EXPECT_TRUE(exists(o.dir + "/submissions/rejected/crash.cpp"));
  EXPECT_TRUE(exists(o.dir + "/submissions/time_limit_or_accepted/mine.cpp"));
  EXPECT_NE(slurp(o.dir + "/submissions/submissions.yaml").find("time_limit_or_accepted:\n  permitted: [AC, TLE]"),
            std::string::npos);
  const std::string gens = slurp(o.dir + "/generators/generators.yaml");
  EXPECT_NE(gens.find("solution: /submissions/accepted/peel_waves_set.cpp\n"), std::string::npos) << gens;
  EXPECT_NE(gens.find("      '01':\n        generate: 'pp-gen.cpp peeling --seed 2 --size 10 --shape random --cases 5 --n 6 --m 5'\n"),
            std::string::npos)
      << gens;
  EXPECT_NE(gens.find("copy: 'data/sample-01'"), std::string::npos) << gens;
  o.format = tk::PackageFormat::legacy;
  o.dir = root + "/old";
  r = tk::make_package(o);
  EXPECT_EQ(r.status, tk::package_usage);
  EXPECT_NE(r.problem.find("the legacy format has no folder for 'fail'"), std::string::npos) << r.problem;
}

// The setter's own solutions: filed by tag, a Python one run under pypy3 as
// the judges run it and counted in the time limit, and the limits the package
// sets from them.
TEST_F(PackageTest, TheSettersSolutionsAndTheLimits) {
  tk::PackageOptions o = options("own");
  o.format = tk::PackageFormat::v2025_09;
  o.solutions = {{fixtures + "/crash.cpp", tk::Tag::re}, {fixtures + "/peeling/mine.py", tk::Tag::ok},
                 {fixtures + "/peeling/wrong.cpp", tk::Tag::wa}, {fixtures + "/just_over.cpp", tk::Tag::tl}};
  const tk::PackageReport r = tk::make_package(o);
  ASSERT_EQ(r.status, 0) << r.problem;
  EXPECT_TRUE(exists(o.dir + "/submissions/run_time_error/crash.cpp"));
  EXPECT_TRUE(exists(o.dir + "/submissions/accepted/mine.py"));
  EXPECT_TRUE(exists(o.dir + "/submissions/wrong_answer/wrong.cpp"));
  ASSERT_EQ(r.solutions.size(), 4u);
  EXPECT_EQ(r.solutions[0].first, tk::Outcome::crash);
  EXPECT_EQ(r.solutions[1].first, tk::Outcome::ok) << r.solutions[1].seen;
  EXPECT_EQ(r.solutions[2].first, tk::Outcome::wrong);
  // Too slow at the limit of 1 s, but not over it times 1.5: the format's rule
  // for a too-slow run, named as bt names it.
  ASSERT_EQ(r.time_limit, 1.0);
  EXPECT_EQ(r.solutions[3].first, tk::Outcome::time);
  ASSERT_EQ(r.rule_breaks.size(), 1u);
  EXPECT_EQ(r.rule_breaks[0].source, fixtures + "/just_over.cpp");
  EXPECT_FALSE(r.rule_breaks[0].accepted);
  // PyPy's start alone is slower than the C++ program on these small tests.
  EXPECT_EQ(r.slowest_name, fixtures + "/peeling/mine.py") << "the setter's accepted solution counts";
  EXPECT_GT(r.slowest, r.accepted[0].second);
  // The 256 MiB stack, 64 MiB and the peak, in steps of 256 MiB.
  EXPECT_LT(r.peak_mib, 100);
  EXPECT_EQ(r.memory_mb, 512);
  EXPECT_NE(slurp(o.dir + "/problem.yaml").find("  memory: 512\n"), std::string::npos);
}

// Legacy: the judge sets the limit from its own timing by its rule, max(1,
// ceil(slowest x multiplier)); the multiplier written gives the limit printed
// from this run's slowest time, with room on both sides of it.
TEST_F(PackageTest, TheLegacyMultiplierGivesTheLimitPrinted) {
  tk::PackageOptions o = options("limit");
  const tk::PackageReport r = tk::make_package(o);
  ASSERT_EQ(r.status, 0) << r.problem;
  const std::string yaml = slurp(o.dir + "/problem.yaml");
  const std::size_t at = yaml.find("  time_multiplier: ");
  ASSERT_NE(at, std::string::npos) << yaml;
  const double m = std::atof(yaml.c_str() + at + 19);
  EXPECT_DOUBLE_EQ(m, r.multiplier);
  for (double judged : {r.slowest, r.slowest * 1.3, r.slowest / 1.3})
    EXPECT_EQ(std::max(1.0, std::ceil(judged * m)), r.time_limit) << judged << " s x " << m;
}

struct Refusal {
  const char* what;
  std::string script, source;
  tk::Tag tag;
  std::string says;
};

TEST_F(PackageTest, RefusesWhatAJudgeWouldFailAndWritesNothing) {
  const Refusal rows[] = {
      {"a wrong solution tagged ok", "", "/peeling/wrong.cpp", tk::Tag::ok, "does not meet its tag: wrong answer (answer 1) on"},
      {"a correct solution tagged wa", "", "/peeling/mine.cpp", tk::Tag::wa, "does not meet its tag: accepted on every test"},
      {"a crash tagged tl", "", "/crash.cpp", tk::Tag::tl, "does not meet its tag: runtime error (signal ABRT) on"},
      {"a test outside the common ground", "/outside.txt", "", tk::Tag::ok,
       "a package holds only tests inside the common ground: outside: test case 1 gives the edge"},
      {"a script with no sample", "/nosample.txt", "", tk::Tag::ok,
       "/nosample.txt has no sample (a line 'sample' before the sample tests)"},
      {"a run generator that exits 1", "/badgen.txt", "", tk::Tag::ok, "/fails.sh exited with status 1 (no luck with 3)"},
  };
  for (const Refusal& row : rows) {
    tk::PackageOptions o = options("refused");
    if (!row.script.empty()) o.tests = fixtures + row.script;
    if (!row.source.empty()) o.solutions = {{fixtures + row.source, row.tag}};
    const tk::PackageReport r = tk::make_package(o);
    EXPECT_EQ(r.status, tk::package_refused) << row.what;
    EXPECT_NE(r.problem.find(row.says), std::string::npos) << row.what << ": " << r.problem;
    EXPECT_FALSE(exists(o.dir)) << row.what;
    EXPECT_EQ(entries(), 1) << row.what << ": nothing left beside the folder";
    // The report's line for a solution off its tag never says it is as tagged.
    for (const tk::SolutionResult& x : r.solutions) {
      if (!row.source.empty() && x.solution.path == fixtures + row.source) {
        EXPECT_FALSE(x.met) << row.what;
      }
    }
    for (const std::string& line : tk::render::package_lines(r)) {
      if (!row.source.empty() && line.rfind(fixtures + row.source + " (", 0) == 0) {
        EXPECT_NE(line.find(", not as tagged"), std::string::npos) << row.what << ": " << line;
      }
    }
  }
}

// A solution that kills the launcher that runs it is a runtime error, named
// by its source, never by the binary in the work folder.
TEST_F(PackageTest, MessagesNameTheSettersFilesNotTheWorkFolder) {
  tk::PackageOptions o = options("named");
  o.solutions = {{fixtures + "/kill_launcher.cpp", tk::Tag::ok}};
  const tk::PackageReport r = tk::make_package(o);
  EXPECT_EQ(r.status, tk::package_refused);
  EXPECT_EQ(r.problem.find(".pp-package-"), std::string::npos) << r.problem;
  EXPECT_EQ(r.problem.find("solution1"), std::string::npos) << r.problem;
  EXPECT_NE(r.problem.find("--solution " + fixtures + "/kill_launcher.cpp:ok does not meet its tag: runtime error (signal KILL)"),
            std::string::npos)
      << r.problem;
  // A source is compiled alone, as a judge compiles it: a header beside it is not found.
  o.solutions = {{fixtures + "/split.cpp", tk::Tag::ok}};
  const tk::PackageReport alone = tk::make_package(o);
  EXPECT_EQ(alone.status, tk::package_failed);
  EXPECT_EQ(alone.problem.rfind("cannot compile " + fixtures + "/split.cpp: " + fixtures + "/split.cpp:2:10: fatal error: split.hpp", 0), 0u)
      << alone.problem;
}

// The task's statement explains the task's own first sample: with another
// first sample the explanation goes, said in one line; a statement of the
// setter's own is taken as it is, bounds filled in.
TEST_F(PackageTest, TheStatementAndItsExplanation) {
  tk::PackageOptions o = options("stated");
  o.tests = fixtures + "/ownsample.txt";
  tk::PackageReport r = tk::make_package(o);
  ASSERT_EQ(r.status, 0) << r.problem;
  EXPECT_TRUE(r.explanation_dropped);
  const std::string tex = slurp(o.dir + "/problem_statement/problem.en.tex");
  EXPECT_EQ(tex.find("Explanation"), std::string::npos);
  EXPECT_NE(tex.find("\\section*{Output}"), std::string::npos) << "only the section goes";
  const std::vector<std::string> lines = tk::render::package_lines(r);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("explanation") != std::string::npos; }), 1);

  put(root + "/mine.tex", "\\documentclass{problem}\n\\problemname{My Peeling}\nAt most @t_max@ cases.\n\\section*{Explanation of the sample}\nMine.\n");
  o.statement = root + "/mine.tex";
  r = tk::make_package(o);
  ASSERT_EQ(r.status, 0) << r.problem;
  EXPECT_FALSE(r.explanation_dropped);
  EXPECT_EQ(slurp(o.dir + "/problem_statement/problem.en.tex"),
            "\\documentclass{problem}\n\\problemname{My Peeling}\nAt most 10\\,000 cases.\n\\section*{Explanation of the sample}\nMine.\n");
  EXPECT_NE(slurp(o.dir + "/problem.yaml").find("name: My Peeling\n"), std::string::npos);
}

TEST(PackageSolutionArgument, OneParserForPathAndTag) {
  const std::string src = std::string(PACKAGE_FIXTURES) + "/crash.cpp";
  tk::PackageSolution s;
  EXPECT_EQ(tk::parse_package_solution(src + ":re", s), "");
  EXPECT_EQ(s.path, src);
  EXPECT_EQ(s.tag, tk::Tag::re);
  EXPECT_EQ(tk::parse_package_solution(src, s), "");
  EXPECT_EQ(s.tag, tk::Tag::ok);
  EXPECT_NE(tk::parse_package_solution(src + ":nope", s).find("unknown tag 'nope'"), std::string::npos);
  const std::string sh = std::string(PACKAGE_FIXTURES) + "/fails.sh";
  EXPECT_NE(tk::parse_package_solution(sh, s).find("not a source the judges take (C++ (.cpp, .cc, .cxx), Python (.py))"),
            std::string::npos);
}

TEST(PackageBounds, FillsEveryBoundAndNamesAnUnknownOne) {
  const tk::Task& task = *tk::find_task("peeling");
  std::string text = "n up to @n_max@, t up to @t_max@";
  ASSERT_EQ(tk::script::fill_bounds(task, text, true), "");
  EXPECT_EQ(text.find('@'), std::string::npos);
  EXPECT_NE(text.find("\\,"), std::string::npos) << "thousands set apart in LaTeX: " << text;
  std::string bad = "@nope@";
  EXPECT_EQ(tk::script::fill_bounds(task, bad, false), "nope");
}

}  // namespace
