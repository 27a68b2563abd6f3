// The answers with blank lines before, between and after them.
#include "peel.hpp"
int main() {
  std::printf("\n");
  for (long long a : peel_stdin()) std::printf("%lld\n\n", a);
}
