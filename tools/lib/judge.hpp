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
