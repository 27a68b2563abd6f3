// The exit statuses of the seven tools, one value per meaning, shared by every
// tool's main and workflow; each tool's --help and docs/tools.md name these
// values and say which of them the tool uses.
#pragma once

namespace tk {

enum ExitStatus : int {
  // The work done and every check held: the programs as the verdict asks,
  // every solution's tag met, the input inside, the file written.
  exit_held = 0,
  // The work done and a check failed: a violation of the verdict, a tag not
  // met, an input outside the common ground, a package refused.
  exit_failed = 1,
  // The work could not be done or kept: a malformed input (nothing judged), a
  // test set refused or not written (the earlier set kept), a reproducer not
  // saved, a folder or compiler that failed.
  exit_not_done = 2,
  // Refused before any work: a usage error, a program missing, an unreadable
  // input, a target that cannot be written, standard output closed, the
  // tool's own memory exhausted.
  exit_usage = 3,
  // Stopped by a signal: 128 + SIGHUP, SIGINT, SIGTERM.
  exit_hangup = 129,
  exit_interrupt = 130,
  exit_terminated = 143,
};

}  // namespace tk
