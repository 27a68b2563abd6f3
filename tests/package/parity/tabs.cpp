// The answers separated by tabs.
#include "peel.hpp"
int main() {
  for (long long a : peel_stdin()) std::printf("\t%lld", a);
  std::printf("\n");
}
