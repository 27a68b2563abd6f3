// The input floor of a workload: reads a task's input with the rooms' own
// readers (peeling/read.hpp, tree_tour/read.hpp, and the shared reader's
// bounded reads with the bounds of the power-array and hexagon limits
// headers), in the task's grammar, computes nothing, and writes one "0" line
// per answer the task's programs would write (flushed after each with
// --flush, as the programs that flush per answer do).
//
//   parse_only <task> [--flush] < input
#include <cstdio>
#include <cstring>
#include <string>

#include "common/io.hpp"
#include "hexagon/limits.hpp"
#include "peeling/read.hpp"
#include "power_array/limits.hpp"
#include "tree_tour/read.hpp"

namespace {

bool flush_each = false;

void answer() {
  io::put_line(0);
  if (flush_each) io::flush_out();
}

void peeling() {
  for (std::int64_t t = peeling::read_number<std::int64_t>(); t > 0; --t) {
    const std::int64_t n = peeling::read_number<std::int64_t>();
    for (std::int64_t m = peeling::read_number<std::int64_t>(); m > 0; --m)
      peeling::read_endpoint(n), peeling::read_endpoint(n);
    answer();
  }
}

void tree_tour() {
  std::int32_t n = io::read_i32_in(0, io::no_max, "a vertex count");
  for (std::int32_t i = 1; i < n; ++i) tree_tour::read_vertex_number(n), tree_tour::read_vertex_number(n);
  std::int32_t count = n;  // vertices so far: one more per attachment
  for (std::int32_t q = tree_tour::read_query_count(n); q > 0; --q) {
    const char op = io::read_char();
    tree_tour::read_vertex_number(count);
    count += op == '+';
    answer();
  }
}

void power_array() {
  const std::int64_t n = io::read_i64_in(1, io::no_max, "an element count");
  for (std::int64_t i = 0; i < n; ++i) io::read_i64_in(1, power_array::value_limit, "an element");
  for (std::int64_t q = io::read_i64_in(0, io::no_max, "a query count"); q > 0; --q) {
    std::int64_t t = io::read_i64();
    if (t == 1 || t == 2) {
      io::read_i64();
    } else if (t == 3) {
      io::read_i64_in(1, n, "a position"), io::read_i64_in(1, n, "a position");
      answer();
    }
  }
}

void hexagon() {
  std::int64_t t = io::read_i64_in(0, io::no_max, "a case count");
  std::string line(std::size_t(t), '0');
  for (std::int64_t i = 0; i < t; ++i)
    for (int k = 0; k < 12; ++k) io::read_i64_in(-hexagon::coord_limit, hexagon::coord_limit, "a coordinate");
  io::put_str(line.data(), line.size());
  io::put_char('\n');
  io::flush_out();
}

// Each task's reading, by the name the registry gives the task.
struct Floor {
  const char* task;
  void (*read)();
};
const Floor floors[] = {{"peeling", peeling}, {"tree_tour", tree_tour}, {"power_array", power_array}, {"hexagon", hexagon}};

const char* task = "";

int body() {
  for (const Floor& f : floors)
    if (!std::strcmp(task, f.task)) {
      f.read();
      return 0;
    }
  std::string names;
  for (const Floor& f : floors) names += std::string(names.empty() ? "" : ", ") + f.task;
  io::fail("unknown task '%s' (%s)", task, names.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: parse_only <task> [--flush] < input\n", stderr);
    return 2;
  }
  task = argv[1];
  flush_each = argc > 2 && !std::strcmp(argv[2], "--flush");
  return io::run("parse_only", body);
}
