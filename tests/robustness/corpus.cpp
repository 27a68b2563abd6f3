/*
 * Flattens the task registry into one program list during static initialization, and gathers a
 * task's inputs afresh on each call: the example, then the seed files, then generated instances.
 */
#include "tests/robustness/corpus.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/lib/toolkit.hpp"

namespace corpus {

// Entries point into the registry's strings, which must outlive this list.
const std::vector<Program> programs = [] {
  std::vector<Program> all;
  for (const tk::Task& t : tk::tasks())
    for (const tk::Program& p : t.roster) all.push_back({p.name.c_str(), t.name.c_str(), p.answers_as_it_reads});
  return all;
}();

namespace {

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

std::vector<std::string> seeds(const std::string& task) {
  std::vector<std::string> out;
  // An unreadable example reads as empty and is skipped, whereas a missing seed directory throws
  // below.
  if (auto e = read_file(std::string(EXAMPLES_DIR) + "/" + task + ".txt"); !e.empty()) out.push_back(e);
  std::vector<std::filesystem::path> files;
  for (auto& f : std::filesystem::directory_iterator(std::string(SEEDS_DIR) + "/" + task)) files.push_back(f.path());
  // Directory order is unspecified; sorting keeps each input's index stable between runs.
  std::sort(files.begin(), files.end());
  for (auto& f : files) out.push_back(read_file(f.string()));
  // Small generated inputs of mixed shapes that every program of the task accepts.
  const auto* t = tk::find_task(task);
  for (std::uint64_t seed = 1; t && seed <= 8; ++seed) {
    tk::GenOptions o;
    o.task = task;
    o.seed = seed;
    // Sizes run 3, 4, 5, 6, 2, 3, 4, 5 for seeds 1 to 8.
    o.size = 2 + std::int64_t(seed % 5);
    std::string input = tk::generate(o);
    auto v = tk::classify(*t, input);
    if (std::all_of(v.exit.begin(), v.exit.end(), [](int e) { return e == tk::must_run; }))
      out.push_back(std::move(input));
  }
  return out;
}

}  // namespace corpus
