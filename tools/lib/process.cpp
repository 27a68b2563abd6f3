// The tool as a process: its interrupt handlers and the launchers they stop,
// the guard of its main (a thread with a stack of its own), its name, version
// and folder.
#include "tools/lib/process.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <climits>
#include <cstdio>

namespace tk {

namespace {

// The launchers going on, for the interrupt handler: a slot per run.
constexpr int max_live = 1024;
std::atomic<pid_t> live[max_live];
std::atomic<int> caught{0};  // the first interrupting signal, 0 before
// The self-pipe an interrupt writes a byte into (-1 before the handlers).
std::atomic<int> wake_read{-1}, wake_write{-1};

void on_interrupt(int sig) {
  int none = 0;
  if (!caught.compare_exchange_strong(none, sig)) _exit(128 + none);
  if (const int fd = wake_write.load(); fd >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(fd, &b, 1);
  }
  for (auto& slot : live)
    if (const pid_t p = slot.load(); p > 0) kill(p, SIGTERM);
}

void make_wake_pipe() {
  if (wake_read.load() >= 0) return;
  int p[2];
  if (pipe2(p, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // Above the standard descriptors, which a tool started with one closed
  // must not find taken.
  for (int& fd : p) {
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (high >= 0) close(fd), fd = high;
  }
  wake_write.store(p[1]);
  wake_read.store(p[0]);
}

// Every thread the tool makes later gets at least thread_stack_bytes, so that
// a shell's small `ulimit -s` (which glibc takes as the default) does not
// reach the workers.
void raise_thread_stacks() {
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) != 0) return;
  std::size_t size = 0;
  if (pthread_attr_getstacksize(&attr, &size) == 0 && size < thread_stack_bytes &&
      pthread_attr_setstacksize(&attr, thread_stack_bytes) == 0)
    pthread_setattr_default_np(&attr);
  pthread_attr_destroy(&attr);
}

enum class BodyEnd { done, out_of_memory, interrupted };

struct Guarded {
  const std::function<int()>* body;
  int status = 0;
  BodyEnd end = BodyEnd::done;
};

void run_guarded(Guarded& g) {
  try {
    g.status = (*g.body)();
  } catch (const std::bad_alloc&) {
    g.end = BodyEnd::out_of_memory;
  } catch (const Interrupted&) {
    g.end = BodyEnd::interrupted;
  }
}

void* guarded_thread(void* arg) {
  run_guarded(*static_cast<Guarded*>(arg));
  return nullptr;
}

// Under an address-space limit (`ulimit -v`) every reservation counts: the
// body's stack is then thread_stack_bytes, and malloc keeps to two arenas
// (each thread's own arena reserves 64 MiB), so that what the tool can hold
// goes to the outputs it holds.
std::size_t body_stack_bytes() {
  rlimit as{};
  if (getrlimit(RLIMIT_AS, &as) != 0 || as.rlim_cur == RLIM_INFINITY) return tool_stack_bytes;
  mallopt(M_ARENA_MAX, 2);
  return thread_stack_bytes;
}

// The body on a thread with a big stack (body_stack_bytes); in place when the
// thread cannot be made.
void run_on_big_stack(Guarded& g) {
  pthread_attr_t attr;
  pthread_t th;
  bool started = pthread_attr_init(&attr) == 0;
  started = started && pthread_attr_setstacksize(&attr, body_stack_bytes()) == 0 &&
            pthread_create(&th, &attr, guarded_thread, &g) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return run_guarded(g);
  // The interrupts go to the body's threads, so that a call the body waits in
  // (the open of a FIFO) returns EINTR.
  sigset_t interrupts, old;
  sigemptyset(&interrupts);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, s);
  pthread_sigmask(SIG_BLOCK, &interrupts, &old);
  pthread_join(th, nullptr);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void install_interrupt_handlers() {
  make_wake_pipe();
  struct sigaction sa{};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a read waiting on a terminal or a pipe returns
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
}

bool interrupted() { return caught.load() != 0; }

int interrupt_status() {
  const int s = caught.load();
  return s == 0 ? 0 : 128 + s;
}

int interrupt_fd() { return wake_read.load(); }

int enlist(pid_t launcher) {
  assert(launcher > 0);
  for (int i = 0; i < max_live; ++i) {
    pid_t free_slot = 0;
    if (live[i].compare_exchange_strong(free_slot, launcher)) return i;
  }
  return -1;
}

void delist(int slot) {
  assert(slot < max_live);
  if (slot >= 0) live[slot].store(0);
}

int guarded_main(const char* tool, int oom_status, const std::function<int()>& body) {
  assert(tool && body);
  install_interrupt_handlers();
  raise_thread_stacks();
  Guarded g{&body};
  run_on_big_stack(g);
  if (g.end == BodyEnd::out_of_memory && !interrupted()) {
    std::fprintf(stderr, "%s: out of memory\n", tool);
    return oom_status;
  }
  if (interrupted()) {
    std::fprintf(stderr, "%s: interrupted\n", tool);
    return interrupt_status();
  }
  return g.status;
}

std::string self_dir() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string s(path, std::size_t(n));
  const std::size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

std::string tool_name(const std::string& tool) { return TOOL_PREFIX + tool; }

std::string version() { return PROJECT_VERSION; }

}  // namespace tk
