// The languages a solution's source may be in, said once for every tool that
// judges or packages one: how a source's name tells its language, and how it
// is run. The package format's reference judges compile C++ and run Python
// under PyPy; the tools do the same, so that a verdict here is the judges'.
#pragma once

#include <string>
#include <vector>

namespace tk {

enum class Language { cpp, python };

struct LanguageInfo {
  Language language;
  const char* name;                     // "C++", "Python"
  std::vector<const char*> extensions;  // ".cpp", ".cc", ".cxx"; ".py"
  bool compiled;                        // built into a binary before it runs
  const char* interpreter;              // for a source that is not compiled: the command it runs under
};

// Every language, in the order messages list them.
const std::vector<LanguageInfo>& languages();
// The language of a source by its name's ending; nullptr for none of them.
const LanguageInfo* language_of(const std::string& path);
// "C++ (.cpp, .cc, .cxx), Python (.py)".
std::string language_names();
// A command named without a folder, looked up on PATH as a shell does; one
// with a folder, or found nowhere, as it is.
std::string on_path(const std::string& command);
// The command that runs `program`: a compiled binary as it is, an
// interpreted source under its interpreter (looked up on PATH).
std::vector<std::string> run_command(const LanguageInfo& l, const std::string& program);

}  // namespace tk
