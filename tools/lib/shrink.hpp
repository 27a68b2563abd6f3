// Shrinking a failing input within a budget of trial runs and seconds.
//
// The task's shrinker (shrink_step) offers smaller well-formed inputs, each
// checked in time linear in its size; shrink() takes every offer the caller's
// `still_fails` accepts until none is left or the budget is spent. The budget
// is looked at before every trial, also inside one long step, so a step over
// a large input stops when the time is up rather than at its end.
#pragma once

#include <functional>
#include <string>

#include "tools/lib/toolkit.hpp"

namespace tk {

struct ShrinkBudget {
  long long runs = 3000;  // at most this many calls of still_fails
  double seconds = 60;    // at most this long
};

struct ShrinkProgress {
  long long runs = 0;        // trials so far
  std::size_t bytes = 0;     // of the smallest input yet
  double seconds = 0;        // since shrinking began
};

enum class ShrinkEnd { done, runs, seconds };

struct ShrinkReport {
  std::string input;  // the smallest input that still fails (the input itself when none smaller did)
  long long runs = 0;
  long long steps = 0;  // offers taken
  double seconds = 0;
  ShrinkEnd end = ShrinkEnd::done;  // no offer left, or which budget stopped it
};

struct ShrinkOptions {
  // Called about every `progress_every` seconds while shrinking (never when
  // shrinking takes less), with the figures so far.
  std::function<void(const ShrinkProgress&)> progress;
  double progress_every = 1;
  // The clock, in seconds from any start (tests give their own).
  std::function<double()> clock;
  // A first step of the caller's own, under the same budget: it offers inputs
  // through `offer` (pp-stress: the case generated at smaller sizes) and
  // stops at the first one taken.
  std::function<void(const std::function<bool(const std::string&)>& offer)> first_step;
};

ShrinkReport shrink(const Task& task, const std::string& input,
                    const std::function<bool(const std::string&)>& still_fails, const ShrinkBudget& budget,
                    const ShrinkOptions& options = {});

// "" when shrinking ran out of offers, else " (stopped at --shrink-runs)" or
// " (stopped at --shrink-seconds)", as the stress report says it.
std::string shrink_end_text(ShrinkEnd end);

}  // namespace tk
