// The right answers after a recursion 1000000 levels deep with 128 bytes a
// level (about 150 MiB of stack, under the memory limit).
#include "peel.hpp"
long long deep(long long depth, long long value) {
  volatile char frame[128];
  frame[depth % 128] = char(depth);
  if (depth == 0) return value;
  return deep(depth - 1, value) + frame[depth % 128] - char(depth);
}
int main() {
  const long long zero = deep(1000000, 0);
  for (long long a : peel_stdin()) std::printf("%lld\n", a + zero);
}
