// Wrong: a power whose result is exactly 100000 is refused.
#define SLIP_EXACT_LIMIT
#include "solve.hpp"
