// The answers with CRLF line ends.
#include "peel.hpp"
int main() {
  for (long long a : peel_stdin()) std::printf("%lld\r\n", a);
}
