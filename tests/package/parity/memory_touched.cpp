// 1 GiB touched, twice the memory limit, then the right answers.
#include "peel.hpp"
int main() {
  const auto answers = peel_stdin();
  std::vector<char> held(std::size_t(1) << 30, 1);
  for (long long a : answers) std::printf("%lld\n", a + held[answers.size()] - 1);
}
