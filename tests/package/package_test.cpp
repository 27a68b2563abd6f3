// The package workflow called in-process: which folders it writes into, that
// it writes whole or not at all, and that it refuses what a judge would fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/lib/package.hpp"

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
  o.solutions = {{fixtures + "/peeling/wrong.cpp", "wa"}};
  tk::PackageReport r = tk::make_package(o);
  ASSERT_EQ(r.status, 0) << r.problem;
  for (const char* f : {"problem.yaml", "problem_statement/problem.en.tex", "input_validators/validator.cpp",
                        "data/sample/01.in", "data/sample/01.ans", "data/sample/01.desc", "data/secret/02.desc",
                        "submissions/accepted/peel_waves_set.cpp", "submissions/wrong_answer/wrong.cpp"})
    EXPECT_TRUE(exists(o.dir + "/" + f)) << f;
  EXPECT_EQ(slurp(o.dir + "/data/sample/01.ans"), "3\n2\n");
  EXPECT_EQ(slurp(o.dir + "/data/secret/01.desc"), "pp-gen peeling --seed 2 --size 10 --shape random --cases 5 --n 6 --m 5\n");
  const std::string yaml = slurp(o.dir + "/problem.yaml");
  EXPECT_NE(yaml.find("name: Degree Peeling\n"), std::string::npos);
  EXPECT_EQ(yaml.find("time_limit"), std::string::npos) << "legacy leaves the time limit to the judge";
  EXPECT_EQ(slurp(o.dir + "/problem_statement/problem.en.tex").find('@'), std::string::npos) << "every bound filled in";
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

TEST_F(PackageTest, RefusesAFolderItDidNotMakeAndTakesAnEmptyOne) {
  mkdir((root + "/theirs").c_str(), 0755);
  put(root + "/theirs/a.txt", "x");
  tk::PackageReport r = tk::make_package(options("theirs"));
  EXPECT_EQ(r.status, tk::package_failed);
  EXPECT_NE(r.problem.find("not a package this tool wrote"), std::string::npos) << r.problem;
  EXPECT_EQ(slurp(root + "/theirs/a.txt"), "x");
  mkdir((root + "/empty").c_str(), 0755);
  EXPECT_EQ(tk::make_package(options("empty")).status, 0);
  EXPECT_TRUE(exists(root + "/empty/problem.yaml"));
}

TEST_F(PackageTest, A2025PackageCarriesItsTimeLimitAndTheTagsLegacyLacks) {
  tk::PackageOptions o = options("modern");
  o.format = tk::PackageFormat::v2025_09;
  o.solutions = {{fixtures + "/crash.cpp", "fail"}, {fixtures + "/peeling/mine.cpp", "tl-or-ok"}};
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
  o.format = tk::PackageFormat::legacy;
  o.dir = root + "/old";
  r = tk::make_package(o);
  EXPECT_EQ(r.status, tk::package_usage);
  EXPECT_NE(r.problem.find("the legacy format has no folder for 'fail'"), std::string::npos) << r.problem;
}

struct Refusal {
  const char* what;
  std::string script, source, tag, says;
};

TEST_F(PackageTest, RefusesWhatAJudgeWouldFailAndWritesNothing) {
  const Refusal rows[] = {
      {"a wrong solution tagged ok", "", "/peeling/wrong.cpp", "ok", "does not meet its tag: wrong answer (answer 1) on"},
      {"a correct solution tagged wa", "", "/peeling/mine.cpp", "wa", "does not meet its tag: accepted on every test"},
      {"a crash tagged tl", "", "/crash.cpp", "tl", "does not meet its tag: runtime error (signal ABRT) on"},
      {"a test outside the common ground", "/outside.txt", "", "", "a package holds only tests inside the common ground: outside: test case 1 gives the edge"},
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
  }
}

TEST(PackageBounds, FillsEveryBoundAndNamesAnUnknownOne) {
  const tk::Task& task = *tk::find_task("peeling");
  std::string text = "n up to @n_max@, t up to @t_max@";
  ASSERT_EQ(tk::fill_bounds(task, text, true), "");
  EXPECT_EQ(text.find('@'), std::string::npos);
  EXPECT_NE(text.find("\\,"), std::string::npos) << "thousands set apart in LaTeX: " << text;
  std::string bad = "@nope@";
  EXPECT_EQ(tk::fill_bounds(task, bad, false), "nope");
}

}  // namespace
