// A solution that needs a header beside it, which a judge does not have.
#include "split.hpp"
