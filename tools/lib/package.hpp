// Where the tools find the files the build writes for each task's problem
// package (tools/CMakeLists.txt), and the table of inputs its validator
// rejects.
#pragma once

#include <string>
#include <vector>

namespace tk {

// The folder of the task's package files: validator.cpp, accepted/<program>.cpp
// for the programs in Task::accepted, invalid_inputs.txt. In the build tree
// it is <bin>/../package/<task>, installed <prefix>/share/<project>/package/<task>
// (with the tools in <prefix>/bin); "" when neither holds the task's
// validator.cpp.
std::string package_dir(const std::string& task);

struct NamedInput {
  std::string name, input;
};

// The rows of a table in the format of <room>/invalid_inputs.txt: lines of a
// name, a tab and the input, with the escapes \n, \r, \t, \\, \{, \} and
// {N*TEXT} for TEXT repeated N times; '#' lines and empty lines are comments.
// Returns "" or what is wrong, naming the line.
std::string parse_invalid_inputs(const std::string& text, std::vector<NamedInput>& rows);
// The table of the task's package (package_dir(task)/invalid_inputs.txt);
// returns "" or why it cannot be had.
std::string invalid_inputs(const std::string& task, std::vector<NamedInput>& rows);

}  // namespace tk
