// A solution that crashes on any task: it reads its input, then aborts.
#include <cstdio>
#include <cstdlib>

int main() {
  while (std::getchar() != EOF) {
  }
  std::abort();
}
