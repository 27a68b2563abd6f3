// Wrong: the side from the last vertex back to the first is not tested.
#define SLIP_NO_CLOSING_SIDE
#include "solve.hpp"
