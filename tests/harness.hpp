// Runs built programs as processes, exactly as users do: input on standard
// input, standard output, standard error and the exit status captured.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/toolkit.hpp"

namespace harness {

// out, err, status (-1 when the process did not exit by itself), signal, timed_out.
using Result = tk::RunResult;

// Path of a program or tool in the build's bin folder.
std::string bin(const std::string& program);

// Limits and environment for one run.
struct Limits {
  int timeout_ms = 60000;
  long memory_mb = 0;            // address-space limit; 0 for none
  std::vector<std::string> env;  // extra NAME=value entries
};

// Runs argv[0] with argv, feeding `input`; kills it after the timeout.
Result run_argv(const std::vector<std::string>& argv, const std::string& input, const Limits& limits);
Result run_argv(const std::vector<std::string>& argv, const std::string& input, int timeout_ms = 60000);
// Runs a program of the bin folder with no arguments.
Result run(const std::string& program, const std::string& input, int timeout_ms = 60000);
// Runs `sh -c script` (for ulimit and pipes), feeding `input`.
Result run_shell(const std::string& script, const std::string& input, int timeout_ms = 60000);

// A running program fed by hand through real pipes, for interactive tests.
struct Child {
  int pid = -1, in = -1, out = -1;
  std::string pending;  // bytes read past the last returned line
};
Child spawn(const std::string& program);
void send(Child& c, const std::string& bytes);
// The next line of standard output (without '\n'), or "<timeout>" / "<eof>".
std::string read_line(Child& c, int timeout_ms);
// Closes standard input and waits; returns the exit status (-1 if killed).
int finish(Child& c);

}  // namespace harness
