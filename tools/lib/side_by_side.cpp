// One input side by side: every program of the line-up and every solution
// judged on it; the status from the judgement, the words from render.cpp.
#include <algorithm>
#include <cassert>

#include "tools/lib/render.hpp"
#include "tools/lib/workflows.hpp"

namespace tk {

SideBySideReport side_by_side(const LineUp& l, const std::string& input, const SideBySideOptions& o) {
  assert(l.full && o.width > 0);
  SideBySideReport rep;
  rep.judgement = judge_input(l, input, o.judge);
  Judgement& j = rep.judgement;
  rep.out = render::side_by_side_text(l, o, j);
  trim(j);
  if (j.solutions_run)
    for (std::size_t e = l.programs; e < l.entries.size(); ++e)
      rep.tags_met.push_back(tag_met(l.entries[e].tag, {j.cells[e].outcome}));
  const bool all_met = std::find(rep.tags_met.begin(), rep.tags_met.end(), false) == rep.tags_met.end();
  rep.status = j.verdict.status == malformed        ? exit_not_done
               : j.violations.empty() && all_met ? exit_held
                                                  : exit_failed;
  return rep;
}

}  // namespace tk
