// The answers computed on a std::thread, whose stack is the process's stack
// limit unless that limit is unlimited.
#include "peel.hpp"
#include <thread>
int main() {
  std::vector<long long> answers;
  std::thread([&] { answers = peel_stdin(); }).join();
  for (long long a : answers) std::printf("%lld\n", a);
}
