// The tool as a process: the interrupts that end it (SIGINT, SIGTERM,
// SIGHUP), its main's guard (the body on a thread with a stack of its own,
// one line for an interrupt or exhausted memory), its name and its folder.
// The runner (run.hpp) enlists its launchers here so that an interrupt ends
// them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>

namespace tk {

// ---- Interrupts (tools/lib/process.cpp)

// SIGINT, SIGTERM and SIGHUP: the first stops every run going on (its
// launcher ends the whole tree) and marks the tool interrupted; runs started
// after it end not_run at once, and a read of the tool's input ends with
// Interrupted. A second one exits at once with the status. The handlers are
// installed without SA_RESTART, so a system call waiting on a terminal or a
// pipe returns EINTR rather than waiting on.
void install_interrupt_handlers();
bool interrupted();
int interrupt_status();  // 130, 143 or 129 after SIGINT, SIGTERM or SIGHUP; 0 before
// A descriptor that becomes readable at the first interrupt (-1 before the
// handlers are installed): a wait on another descriptor polls it too, so that
// no interrupt is missed between a check and the wait.
int interrupt_fd();

// Thrown where the tool waits on its input and an interrupt comes: the work
// is abandoned, guarded_main says "interrupted" in one line. Not a
// std::exception, so that no handler of ordinary failures takes it.
struct Interrupted {};

// The tool itself ran out of memory (never a program's ending): guarded_main
// says "out of memory" in one line with the tool's status. A std::bad_alloc,
// so that every handler of exhausted memory takes it.
struct ToolOutOfMemory : std::bad_alloc {
  const char* what() const noexcept override { return "the tool ran out of memory"; }
};

// A launcher going on, for the interrupt handler to stop: its slot (give it
// back with delist before the pid may go to another process), or -1 when
// every slot is taken.
int enlist(pid_t launcher);
void delist(int slot);

// ---- The tool's main (tools/lib/process.cpp)

// The stack a tool's body runs on, whatever the shell's `ulimit -s` (under
// an address-space limit, `ulimit -v`, thread_stack_bytes), and the least any
// other thread of the tool gets.
constexpr std::size_t tool_stack_bytes = std::size_t(64) << 20;
constexpr std::size_t thread_stack_bytes = std::size_t(8) << 20;

// What a tool's main needs in one call: installs the interrupt handlers, runs
// `body` on a thread with a tool_stack_bytes stack (in place when no such
// thread can be made; under an address-space limit, see process.cpp), and returns its status, or, after an interrupt, one
// line "<tool>: interrupted" on standard error and interrupt_status(); a
// std::bad_alloc escaping `body` is one line "<tool>: out of memory" and
// `oom_status`.
int guarded_main(const char* tool, int oom_status, const std::function<int()>& body);

// ---- The tool's name and folder (tools/lib/process.cpp)

// The installed command of a tool: "gen" is "pp-gen".
std::string tool_name(const std::string& tool);
// The project's version, as --version prints it.
std::string version();
// The folder this executable lives in (the build's bin folder).
std::string self_dir();

}  // namespace tk
