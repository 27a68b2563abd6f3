// 1 GiB mapped and never touched, then the right answers: nothing resident,
// twice the limit in address space. A mapping refused is a std::bad_alloc.
#include "peel.hpp"
#include <new>
#include <sys/mman.h>
int main() {
  void* p = mmap(nullptr, std::size_t(1) << 30, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  for (long long a : peel_stdin()) std::printf("%lld\n", a);
  munmap(p, std::size_t(1) << 30);
}
