// The one output-checker protocol of the tools and the packages: a checker
// runs as `checker input answer feedback_dir/ < output` and says its judgement
// by its exit status, 42 accepts and 43 rejects; anything else is the
// checker's own failure, never a verdict on the output.
//
// API:  CheckerResult r = run_checker(path, input, answer, output);
//       r.status: accepted, rejected, failed (r.run says how it ended), or
//       no_files (its temporary files could not be written; r.problem says why);
//       r.message: the first line of feedback_dir/judgemessage.txt when it rejects.
#pragma once

#include <string>

#include "tools/lib/run.hpp"

namespace tk {

constexpr int checker_accepts = 42;
constexpr int checker_rejects = 43;

enum class CheckerStatus { accepted, rejected, failed, no_files };

struct CheckerResult {
  CheckerStatus status = CheckerStatus::failed;
  RunResult run;         // the checker's own run (for failed)
  std::string message;   // rejected: the first line of its judgemessage.txt, at most 80 bytes ("" for none)
  std::string problem;   // no_files: why its files could not be written
};

// Writes input and answer in a new temporary folder with an empty feedback
// folder, runs the checker on `output` within `wall_ms`, then removes the
// folder and everything in it (without following links).
CheckerResult run_checker(const std::string& checker, const std::string& input, const std::string& answer,
                          const std::string& output, long wall_ms);

}  // namespace tk
