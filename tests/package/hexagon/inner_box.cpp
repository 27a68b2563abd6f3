// Wrong: the centre is searched inside the bounding box, its border left out.
#define SLIP_INNER_BOX
#include "solve.hpp"
