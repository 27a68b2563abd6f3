// Power array: one answer row per sum query. The two programs agree on every
// power and root query (x <= 0 and huge x included: both refuse them) and on
// every sum over 1 <= l <= r + 1; a sum over a reversed range with l > r + 1
// frees that one row. An unknown type code makes the two read the rest of the
// input differently: from there on the rows are free, and whether each
// program rejects is found by following its own reading.
#include <algorithm>

#include "power_array/limits.hpp"
#include "tools/lib/judge.hpp"
#include "tools/model/power_array.hpp"

namespace tk {

namespace {

constexpr std::int64_t direct_tables = power_array::direct_max_elements, top = power_array::value_limit;

std::string rows_before(long long rows) {
  return rows == 0 ? "" : fmt(" after %lld answer%s", rows, rows == 1 ? "" : "s");
}

// Follows one program's reading from the query whose unknown type code `code`
// has just been read, over the tokens after it. Returns "" when the program
// reads all its queries, else why it rejects.
std::string follow(bool direct, std::int64_t code, const std::vector<std::int64_t>& tail, std::int64_t queries_left,
                   std::int64_t n, bool all_ones) {
  const char* name = direct ? "power_array_direct" : "power_array_tracked";
  std::size_t pos = 0;
  auto take = [&](std::int64_t& v) {
    if (pos >= tail.size()) return false;
    v = tail[pos++];
    return true;
  };
  for (std::int64_t k = 0, t = code;; ++k) {
    // The direct program reads a range only for code 3 and one number for
    // codes 1 and 2; the tracked one reads a range for every code but 1 and 2
    // (with every element 1: for every code above 2) and one number otherwise.
    const bool as_sum = direct ? model::power_array::arguments(t) == 2 : all_ones ? t > 2 : t != 1 && t != 2;
    const bool one = direct ? model::power_array::arguments(t) == 1 : !as_sum;
    std::int64_t l, r, x;
    if (as_sum) {
      if (!take(l) || !take(r)) return fmt("%s, reading on, runs out of input in a sum query", name);
      if (l < 1 || l > n || r < 1 || r > n)
        return fmt("%s, reading on, reads the sum range %lld..%lld, outside 1..%lld", name, (long long)l, (long long)r,
                   (long long)n);
    } else if (one && !take(x)) {
      return fmt("%s, reading on, runs out of input before its last query", name);
    }
    if (k == queries_left) return "";
    if (!take(t)) return fmt("%s, reading on, runs out of input before its last query", name);
  }
}

struct PowerSlots {
  int direct, tracked;
};

// Both programs, or the one still reading, reject the input after `rows`
// answers: "<why>: <who> reject(s) it with the bad-input error<after>".
void reject_both(Builder& b, const PowerSlots& s, const std::string& why, long long rows, const std::string& after) {
  const std::string all = who(b, {s.direct, s.tracked});
  reject(b, s.direct, rows), reject(b, s.tracked, rows);
  event(b, why + all + (all == "both programs" ? " reject" : " rejects") + " it with the bad-input error" + after);
}

// n, the elements and q, read before the first query.
void check_header(Builder& b, const PowerSlots& s, const model::power_array::Input& in) {
  const std::int64_t n = in.n, q = in.q;
  const std::vector<std::int64_t>& a = in.elements;
  if (n < 1) {
    reject(b, s.direct, 0), reject(b, s.tracked, 0);
    event(b, fmt("n = %lld is below 1: both programs reject it with the bad-input error", (long long)n));
  } else if (n > direct_tables) {
    reject(b, s.direct, 0);
    event(b, fmt("n = %lld is above the %lld entries of power_array_direct's tables: power_array_direct rejects it with "
                 "the bad-input error, power_array_tracked goes on",
                 (long long)n, (long long)direct_tables));
  }
  for (std::size_t i = 0; i < a.size() && alive_count(b) > 0; ++i)
    if (a[i] < 1 || a[i] > top) {
      reject_both(b, s, fmt("element %zu is %lld, outside 1..%lld: ", i + 1, (long long)a[i], (long long)top), 0, "");
      break;
    }
  if (q < 0 && alive_count(b) > 0) reject_both(b, s, fmt("q = %lld is negative: ", (long long)q), 0, "");
}

// The queries with a known type code; returns the answer rows they make.
long long follow_power_queries(Builder& b, const PowerSlots& s, const model::power_array::Input& in) {
  const std::int64_t n = in.n;
  long long rows = 0;
  for (std::size_t j = 0; j < in.queries.size(); ++j) {
    const long long J = (long long)j + 1;
    const std::int64_t t = in.queries[j].t, x = in.queries[j].a, l = in.queries[j].a, r = in.queries[j].b;
    if (model::power_array::arguments(t) == 1) {
      if (x <= 0 || x > INT64_MAX / 16)
        note(b, fmt("query %lld has x = %lld, outside the task's limits: both programs refuse it and still agree", J,
                    (long long)x));
      continue;
    }
    if (alive_count(b) == 0) continue;
    if (l < 1 || l > n || r < 1 || r > n) {
      reject_both(b, s,
                  fmt("query %lld sums the range %lld..%lld, outside 1..%lld: ", J, (long long)l, (long long)r, (long long)n),
                  rows, rows_before(rows));
      continue;
    }
    if (l > r + 1 && alive_count(b) == 2) {
      event(b, fmt("query %lld sums the reversed range %lld..%lld: power_array_direct writes 0 and power_array_tracked the "
                   "prefix difference, so answer %lld may differ; the other answers must still agree",
                   J, (long long)l, (long long)r, rows + 1));
      span(b, rows, all_free(b));
      span(b, rows + 1, all_agree(b));
    } else if (l == r + 1) {
      note(b, fmt("query %lld sums the empty range %lld..%lld: both programs write 0", J, (long long)l, (long long)r));
    }
    ++rows;
  }
  return rows;
}

// An unknown type code after `rows` answers: the two readings part here.
void unknown_code(Builder& b, const PowerSlots& s, const model::power_array::Input& in, long long rows) {
  bool all_ones = true;
  for (std::int64_t x : in.elements) all_ones = all_ones && x == 1;
  const long long J = (long long)in.queries.size() + 1;
  const std::int64_t t = in.tail[0];
  const std::vector<std::int64_t> tail(in.tail.begin() + 1, in.tail.end());
  if (alive_count(b) == 2) {
    event(b, fmt("query %lld has the type code %lld: power_array_direct reads nothing more for it and power_array_tracked ", J,
                 (long long)t) +
                 (all_ones && t <= 2 ? "reads one more number" : "reads two more numbers as a sum range") +
                 ", so from here on the two read different queries and may differ");
    span(b, rows, all_free(b));
  }
  for (int p : {s.direct, s.tracked}) {
    if (!b.reading[std::size_t(p)]) continue;
    const std::string why = follow(p == s.direct, t, tail, in.q - J, in.n, all_ones);
    if (!why.empty()) {
      reject(b, p, -1);
      event(b, why + " and rejects the input with the bad-input error");
    }
  }
}

}  // namespace

Verdict classify_power_array(const Task& task, const std::string& input) {
  const PowerSlots s = {program_slot(task, "power_array_direct"), program_slot(task, "power_array_tracked")};
  Builder b = make_builder(task);
  model::power_array::Input in;
  if (const std::string error = model::power_array::parse(input, in); !error.empty()) return malformed_verdict(b, error);
  check_header(b, s, in);
  span(b, 0, all_agree(b));
  const long long rows = follow_power_queries(b, s, in);
  if (!in.tail.empty()) unknown_code(b, s, in, rows);
  return finish(b);
}

// Beyond the package bounds, the package keeps the type codes to 1, 2 and 3
// and every sum range to l <= r.
std::string strict_power_array(const std::string& input) {
  namespace pk = power_array::package;
  model::power_array::Input in;
  if (std::string error = model::power_array::parse(input, in); !error.empty()) return error;
  if (std::string p = layout_problem(input, model::power_array::write(in)); !p.empty()) return p;
  if (std::string p = outside_bounds(input, 0, "n", in.n, pk::n_min, pk::n_max); !p.empty()) return p;
  // In the writer's layout the elements fill the second line, one space apart.
  std::size_t byte = input.find('\n') + 1;
  for (std::size_t i = 0; i < in.elements.size(); ++i) {
    if (std::string p = outside_bounds(input, byte, fmt("element %zu", i + 1), in.elements[i], pk::a_min, pk::a_max);
        !p.empty())
      return p;
    byte += std::to_string(in.elements[i]).size() + 1;
  }
  if (std::string p = outside_bounds(input, byte, "q", in.q, pk::q_min, pk::q_max); !p.empty()) return p;
  if (!in.tail.empty())
    return fmt("query %zu at ", in.queries.size() + 1) + where_in(input, in.tail_at.byte) +
           fmt(" has the type code %lld; the package's codes are 1, 2 and 3", (long long)in.tail[0]);
  for (std::size_t j = 0; j < in.queries.size(); ++j) {
    const model::power_array::Query& z = in.queries[j];
    const std::size_t arg = z.at.byte + 2;  // after the code and one space
    if (model::power_array::arguments(z.t) == 1) {
      if (std::string p = outside_bounds(input, arg, fmt("x of query %zu", j + 1), z.a, pk::x_min, pk::x_max); !p.empty())
        return p;
    } else if (z.a > z.b) {
      return fmt("query %zu at ", j + 1) + where_in(input, z.at.byte) +
             fmt(" sums the range %lld..%lld; the package's ranges have l <= r", (long long)z.a, (long long)z.b);
    }
  }
  return "";
}

std::vector<BoundRead> reads_power_array(const std::string& input) {
  namespace pk = power_array::package;
  model::power_array::Input in;
  model::power_array::parse(input, in);
  std::vector<BoundRead> r = {{"n", pk::n_min, pk::n_max}, {"a_i", pk::a_min, pk::a_max}, {"q", pk::q_min, pk::q_max},
                              {"x", pk::x_min, pk::x_max}};
  r[0].see(in.n), r[2].see(in.q);
  for (std::int64_t a : in.elements) r[1].see(a);
  for (const model::power_array::Query& z : in.queries)
    if (model::power_array::arguments(z.t) == 1) r[3].see(z.a);
  return r;
}

// One answer per sum query (code 3).
long long answers_power_array(const std::string& input) {
  model::power_array::Input in;
  model::power_array::parse(input, in);
  return std::count_if(in.queries.begin(), in.queries.end(), [](const model::power_array::Query& z) { return z.t == 3; });
}

}  // namespace tk
