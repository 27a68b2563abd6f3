// The answers padded with zeros: the same numbers, other tokens.
#include "peel.hpp"
int main() {
  for (long long a : peel_stdin()) std::printf("%03lld\n", a);
}
