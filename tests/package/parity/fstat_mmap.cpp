// A fast reader that trusts its input to be a regular file: its size from
// fstat() and its bytes by mmap(). Given a pipe it sees an empty input and
// writes nothing.
#include "peel.hpp"
#include <sys/mman.h>
#include <sys/stat.h>
int main() {
  struct stat st{};
  const char* at = nullptr;
  const char* end = nullptr;
  if (fstat(0, &st) == 0 && st.st_size > 0) {
    void* p = mmap(nullptr, st.st_size, PROT_READ, MAP_PRIVATE, 0, 0);
    if (p != MAP_FAILED) at = static_cast<const char*>(p), end = at + st.st_size;
  }
  const auto answers = peel([&] {
    while (at < end && (*at < '0' || *at > '9') && *at != '-') ++at;
    const bool minus = at < end && *at == '-';
    at += minus;
    long long x = 0;
    while (at < end && *at >= '0' && *at <= '9') x = 10 * x + (*at++ - '0');
    return minus ? -x : x;
  });
  for (long long a : answers) std::printf("%lld\n", a);
}
