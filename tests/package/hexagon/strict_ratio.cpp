// Wrong: a ratio of exactly 1.11 is refused.
#define SLIP_STRICT_RATIO
#include "solve.hpp"
