// What the four validators share: a strict token reader over the whole input
// and a builder that collects the points outside the agreement region into a
// Verdict.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"
#include "tools/model/hexagon.hpp"

namespace tk {

// Tokens are runs of non-whitespace; whitespace is any of " \t\n\v\f\r", as in
// formatted extraction. An integer token is an optional sign and decimal
// digits, nothing else: "12abc", "1.5" and "0x10" are malformed here although
// a program would read a prefix of them.
struct Reader {
  const std::string* text = nullptr;
  std::size_t pos = 0;
  long long count = 0;           // tokens read so far (an operation character counts as one)
  std::string error;             // the malformed message, once something failed
  std::size_t tok_begin = 0, tok_end = 0;
};

Reader make_reader(const std::string& text);

enum class IntRead { ok, missing, not_integer, too_wide };

// Reads one integer token that must fit in `bits` (32 or 64) signed bits.
// On failure records a message naming the token and `what` in rd.error.
bool read_int(Reader& rd, std::int64_t& v, int bits, const std::string& what);
// Reads one non-whitespace character; the rest of its run stays for the next token.
bool read_op(Reader& rd, char& c, const std::string& what);
// True when only whitespace is left; otherwise records a message.
bool at_end(Reader& rd, const std::string& after);
// Skips every remaining token, each of which must still be an integer of `bits` bits.
bool rest_integers(Reader& rd, int bits, std::vector<std::int64_t>* into = nullptr);

template <class... A>
std::string fmt(const char* f, A... a) {
  char buf[512];
  std::snprintf(buf, sizeof buf, f, a...);
  return buf;
}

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

// True when both centre searches answer the same on the case (coordinates
// within the programs' bound).
bool hexagon_case_agrees(const model::hexagon::Case& c);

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
