// A stand-in solution of known appetite: allocates and touches the MiB given
// as its argument (0 when none), reads its input and prints nothing. Under a
// low address-space limit its allocation fails as a C++ program's does.
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
  std::vector<char> block(mib << 20, 1);
  while (std::getchar() != EOF) {
  }
  return block.empty() ? 0 : block[block.size() / 2] - 1;
}
