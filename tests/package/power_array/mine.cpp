// A setter's own power-array solution, fast enough at the package's bounds.
#include "solve.hpp"
