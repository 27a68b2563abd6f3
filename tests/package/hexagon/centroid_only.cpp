// Wrong: only the centroid, truncated, is tried as the centre.
#define SLIP_CENTROID_ONLY
#include "solve.hpp"
