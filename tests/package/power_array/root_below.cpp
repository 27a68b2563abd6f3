// Wrong: a root is taken whenever x is at most the common exponent, not only
// when it divides it.
#define SLIP_ROOT_BELOW
#include "solve.hpp"
