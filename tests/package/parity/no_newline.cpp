// The answers without the final newline.
#include "peel.hpp"
int main() {
  const auto answers = peel_stdin();
  for (size_t i = 0; i < answers.size(); ++i) std::printf(i ? "\n%lld" : "%lld", answers[i]);
}
