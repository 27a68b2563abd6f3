// Wrong: an element 1 counts as a first power only, so it blocks every root.
#define SLIP_ONES_BLOCK_ROOTS
#include "solve.hpp"
