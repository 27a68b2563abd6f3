// The answers on one line, two spaces apart.
#include "peel.hpp"
int main() {
  for (long long a : peel_stdin()) std::printf("%lld  ", a);
  std::printf("\n");
}
