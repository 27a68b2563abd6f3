// The answers one per line, as the task writes them.
#include "peel.hpp"
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
}
