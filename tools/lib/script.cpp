#include "tools/lib/script.hpp"

namespace tk::script {

std::string at(const Script& s, const Entry& e, const std::string& what) {
  return s.name + ":" + std::to_string(e.line) + ": " + what;
}
std::string parse(const Task&, const std::string&, const std::string&, Script&) { return "test scripts: not built yet"; }
std::string read(const Task&, const std::string&, Script&) { return "test scripts: not built yet"; }
std::string make_input(const Script&, const Entry&, std::string&, const MakeOptions&) { return "not built yet"; }
std::string validate(const Task&, const Script&, const Entry&, const std::string&, Verdict&) { return "not built yet"; }
std::string command(const Script&, const Entry&) { return ""; }
std::string group_name(Group g) { return g == Group::sample ? "sample" : "secret"; }

}  // namespace tk::script
