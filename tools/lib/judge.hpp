// What the four validators share: a builder that collects the points outside
// the agreement region into a Verdict.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"
#include "tools/model/reader.hpp"

namespace tk {

// The validators write their messages as the models do.
using model::fmt;

std::string ordinal_range(long long first, long long last);  // "1", "1 to 4"

struct Builder {
  const Task* task = nullptr;
  Verdict v;
  std::vector<bool> reading;  // still reading: has not rejected the input
  std::vector<std::string> events;
  long long more = 0;
  std::vector<std::string> notes;
};

Builder make_builder(const Task& task);
int alive_count(const Builder& b);
std::vector<std::string> alive_names(const Builder& b, const std::vector<int>& which);
// An outside point in the task's own words.
void event(Builder& b, const std::string& text);
// A note that does not take the input outside (printed on the second line of
// an inside verdict).
void note(Builder& b, const std::string& text);
// Program p rejects the input here, after at most `rows` answer rows.
void reject(Builder& b, int p, long long rows);
// Rows from `from` on follow `g` (merged with the span before when equal).
void span(Builder& b, long long from, const Groups& g);
Groups all_agree(const Builder& b);
Groups all_free(const Builder& b);  // every program free on the row
Verdict malformed_verdict(const Builder& b, const std::string& message);
Verdict finish(Builder& b);

// "both programs", "all three programs", ... for n programs.
std::string all_programs(std::size_t n);
// "all three programs", "both programs", or the names of those still reading.
std::string who(const Builder& b, const std::vector<int>& which);

// The registry's rules part (roster.cpp): every task without its generator
// and shrinker, which tasks() adds. The validators take their program slots
// from it, so that they are built without the generators.
const std::vector<Task>& task_rules();
const Task* find_task_rules(const std::string& name);

// ---- The package's strict rules

// "" when `input` is byte for byte `canonical` (what the model's writer writes
// for it), else the first difference and where it is, "byte 7 (line 2, column
// 3): a leading zero".
std::string layout_problem(const std::string& input, const std::string& canonical);
// "byte 7 (line 2, column 3)", for byte offset `byte` (from 0) of `input`.
std::string where_in(const std::string& input, std::size_t byte);
// "" when lo <= v <= hi, else "<what> = v at byte B (line L, column C) is outside
// the package's bounds lo..hi".
std::string outside_bounds(const std::string& input, std::size_t byte, const std::string& what, long long v, long long lo,
                           long long hi);

// Each task's strict rules, for the registry: a well-formed input's layout
// against its model's writer, then the package bounds and the rules the
// package adds to the common ground; "" or the first point that breaks them.
std::string strict_peeling(const std::string& input);
std::string strict_tree_tour(const std::string& input);
std::string strict_power_array(const std::string& input);
std::string strict_hexagon(const std::string& input);
// What each checks of its bounds, read from an input it accepts (Task::reads).
std::vector<BoundRead> reads_peeling(const std::string& input);
std::vector<BoundRead> reads_tree_tour(const std::string& input);
std::vector<BoundRead> reads_power_array(const std::string& input);
std::vector<BoundRead> reads_hexagon(const std::string& input);
// How many answers an input they accept asks for (Task::answers).
long long answers_peeling(const std::string& input);
long long answers_tree_tour(const std::string& input);
long long answers_power_array(const std::string& input);
long long answers_hexagon(const std::string& input);

Verdict classify_peeling(const Task& task, const std::string& input);
Verdict classify_tree_tour(const Task& task, const std::string& input);
Verdict classify_power_array(const Task& task, const std::string& input);
Verdict classify_hexagon(const Task& task, const std::string& input);

// Each task's reductions (shrink.cpp) and generator (generate.cpp), for the registry.
using Offer = std::function<bool(const std::string&)>;
bool shrink_peeling(const std::string& input, const Offer& offer);
bool shrink_tree_tour(const std::string& input, const Offer& offer);
bool shrink_power_array(const std::string& input, const Offer& offer);
bool shrink_hexagon(const std::string& input, const Offer& offer);
const Generator& peeling_generator();
const Generator& tree_tour_generator();
const Generator& power_array_generator();
const Generator& hexagon_generator();

}  // namespace tk
