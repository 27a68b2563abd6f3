// Recurses n levels (n read from standard input) and prints the depth reached.
#include "common/io.hpp"

// Each level passes the address of its own frame down, so no level can be folded away.
__attribute__((noinline)) static int descend(int left, volatile int* above) {
  volatile int here = *above + 1;
  if (left == 0) return here - 1;
  return descend(left - 1, &here) + (here - here);
}

static int body() {
  volatile int start = 0;
  io::put_line(descend(io::read_i32(), &start));
  return 0;
}

int main() { return io::run("deep_recursion", body); }
