// The input floor of a workload: reads a task's input with the shared reader,
// in the task's grammar, computes nothing, and writes one "0" line per answer
// the task's programs would write (flushed after each with --flush, as the
// programs that flush per answer do).
//
//   parse_only <peeling|tree_tour|power_array|hexagon> [--flush] < input
#include <cstdio>
#include <cstring>
#include <string>

#include "common/io.hpp"

namespace {

bool flush_each = false;

void answer() {
  io::put_line(0);
  if (flush_each) io::flush_out();
}

void peeling() {
  for (std::int64_t t = io::read_i64(); t > 0; --t) {
    io::read_i64();
    for (std::int64_t m = io::read_i64(); m > 0; --m) io::read_i64(), io::read_i64();
    answer();
  }
}

void tree_tour() {
  std::int32_t n = io::read_i32();
  for (std::int32_t i = 1; i < n; ++i) io::read_i32(), io::read_i32();
  for (std::int32_t q = io::read_i32(); q > 0; --q) {
    io::read_char();
    io::read_i32();
    answer();
  }
}

void power_array() {
  for (std::int64_t n = io::read_i64(); n > 0; --n) io::read_i64();
  for (std::int64_t q = io::read_i64(); q > 0; --q) {
    std::int64_t t = io::read_i64();
    if (t == 1 || t == 2) {
      io::read_i64();
    } else if (t == 3) {
      io::read_i64(), io::read_i64();
      answer();
    }
  }
}

void hexagon() {
  std::int64_t t = io::read_i64();
  std::string line(std::size_t(t > 0 ? t : 0), '0');
  for (std::int64_t i = 0; i < t; ++i)
    for (int k = 0; k < 12; ++k) io::read_i64();
  io::put_str(line.data(), line.size());
  io::put_char('\n');
  io::flush_out();
}

const char* task = "";

int body() {
  if (!std::strcmp(task, "peeling")) peeling();
  else if (!std::strcmp(task, "tree_tour")) tree_tour();
  else if (!std::strcmp(task, "power_array")) power_array();
  else if (!std::strcmp(task, "hexagon")) hexagon();
  else io::fail("unknown task '%s' (peeling, tree_tour, power_array or hexagon)", task);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: parse_only <peeling|tree_tour|power_array|hexagon> [--flush] < input\n", stderr);
    return 2;
  }
  task = argv[1];
  flush_each = argc > 2 && !std::strcmp(argv[2], "--flush");
  return io::run("parse_only", body);
}
