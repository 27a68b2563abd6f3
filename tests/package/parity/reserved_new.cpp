// 1 GiB allocated with new and never touched, then the right answers.
#include "peel.hpp"
int main() {
  char* volatile held = new char[std::size_t(1) << 30];
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  delete[] held;
}
