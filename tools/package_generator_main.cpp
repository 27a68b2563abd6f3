// The test generator of a task's problem package, as one file a judge builds
// (g++ -O2 -std=gnu++23): the build's amalgamation (scripts/amalgamate.py)
// inlines the generators and the task rules after it. It prints the input
// that `pp-gen` prints for the same arguments, byte for byte, and reads them
// in the one form the package's .desc files and generators.yaml write them:
// "TASK --seed N --size N --shape S [--bad N] [--strict] [--OPTION N]...".
// Exit status: 0 written, 1 out of memory or standard output not written,
// 3 arguments it does not take.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"

namespace {

const char* const self = "generator";

// A decimal number from lo to hi, or false.
bool number(const char* s, long long lo, long long hi, long long& v) {
  char* end = nullptr;
  errno = 0;
  v = std::strtoll(s, &end, 10);
  return *s && !*end && errno == 0 && v >= lo && v <= hi;
}

std::string parse(int argc, char** argv, tk::GenOptions& o) {
  if (argc < 2) return "expected the task and its options";
  o.task = argv[1];
  const tk::Task* task = tk::find_task(o.task);
  if (!task) return "unknown task '" + o.task + "'";
  for (int i = 2; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--strict") {  // a flag: no value follows
      o.strict = true;
      --i;
      continue;
    }
    if (i + 1 >= argc || flag.rfind("--", 0) != 0) return "expected --OPTION VALUE at '" + flag + "'";
    const char* value = argv[i + 1];
    long long v = 0;
    if (flag == "--shape") {
      o.shape = value;
    } else if (flag == "--seed") {
      char* end = nullptr;
      o.seed = std::strtoull(value, &end, 10);
      if (!*value || *end) return "--seed: '" + std::string(value) + "' is not a decimal number";
    } else if (flag == "--size" || flag == "--bad") {
      if (!number(value, flag == "--bad" ? 0 : 1, flag == "--bad" ? 100 : 100000000, v))
        return flag + ": '" + value + "' is out of range";
      (flag == "--size" ? o.size : o.bad) = v;
    } else {
      const tk::GenOption* op = nullptr;
      for (const tk::GenOption& x : task->gen.options)
        if ("--" + x.name == flag) op = &x;
      if (!op) return flag + " is not an option of " + o.task;
      if (!number(value, op->lo, op->hi, v)) return flag + ": '" + value + "' is out of range";
      o.extra.push_back({op->name, v});
    }
  }
  bool shape = false;
  for (const std::string& s : task->gen.shapes) shape = shape || s == o.shape;
  if (!shape) return "--shape: unknown shape '" + o.shape + "' for " + o.task;
  if (o.strict && o.bad > 0) return "--bad with --strict: a planted point is outside the package";
  return task->gen.check(o);
}

}  // namespace

int main(int argc, char** argv) {
  tk::GenOptions o;
  if (const std::string bad = parse(argc, argv, o); !bad.empty()) {
    std::fprintf(stderr, "%s: %s\n", self, bad.c_str());
    return 3;
  }
  try {
    const std::string text = tk::generate(o);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "%s: standard output: %s\n", self, std::strerror(errno));
      return 1;
    }
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory while generating the input\n", self);
    return 1;
  }
  return 0;
}
