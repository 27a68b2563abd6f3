// What the hexagon validator offers beyond its classify: the test the
// generator's clean shape draws its cases by.
#pragma once

#include "tools/model/hexagon.hpp"

namespace tk {

// True when both centre searches answer the same on the case (coordinates
// within the programs' bound).
bool hexagon_case_agrees(const model::hexagon::Case& c);

}  // namespace tk
