// Right but too slow: every point of the bounding box tried as the centre.
#include "solve.hpp"
