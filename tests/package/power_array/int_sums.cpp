// Wrong: sums are kept in 32 bits, and the largest overflow.
#define SLIP_INT_SUMS
#include "solve.hpp"
