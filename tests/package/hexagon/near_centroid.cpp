// Wrong: only the points within 2 of the centroid are tried as the centre.
#define SLIP_NEAR_CENTROID
#include "solve.hpp"
