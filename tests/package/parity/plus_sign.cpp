// The answers with a leading '+': the same numbers, other tokens.
#include "peel.hpp"
int main() {
  for (long long a : peel_stdin()) std::printf("%+lld\n", a);
}
