/*
 * Moves bytes between descriptors 0 and 1 and the shared buffers, and ends the run with one line
 * on standard error when input, output or memory fails. The inline readers call refill() when they
 * reach in_len, and the writers call flush_out() when out_buf is short of room. The fail functions
 * format a message and pass it to fail_line(), which writes the pending answers before exiting
 * with status 1. run() starts the body on a thread with a large stack, waits for it, then flushes
 * what is left.
 */
#include "common/io.hpp"

#include <algorithm>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace io {

// sysconf gives -1 for a figure it cannot tell; the result is then UINT64_MAX, so a size compared
// with it is never refused.
std::uint64_t physical_memory() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? std::uint64_t(pages) * std::uint64_t(page) : UINT64_MAX;
}

// The descriptor's own offset stays where it is, so a caller that wants the same bytes again must
// also seek.
void reset_input() {
  in_pos = in_len = 0;
  in_consumed = tok_count = tok_start = 0;
  in_eof = false;
  in_buf[0] = 0;
}

// Overwrites the buffer, so callers must have used every byte up to in_len. It returns after one
// successful read, however short; in_len == 0 afterwards means end of input.
void refill() {
  // Keeps in_consumed + in_pos a byte offset in the whole input: after one full buffer of 65536
  // bytes, position 10 is byte 65546.
  in_consumed += in_len;
  in_pos = in_len = 0;
  // Once in_eof is set the loop below is skipped, and this 0 is what stops a scan.
  in_buf[0] = 0;
  if (flush_before_wait && out_len > 0 && !in_eof) {
    pollfd p{0, POLLIN, 0};
    // With a zero timeout, poll returns 0 only when a read would have to wait; input already there
    // leaves the answers buffered.
    if (::poll(&p, 1, 0) == 0) flush_out();
  }
  while (!in_eof) {
    ssize_t got = ::read(0, in_buf, in_cap);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {  // a non-blocking descriptor: wait for it
      pollfd p{0, POLLIN, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    // A failed read is not the end of the input: the answers so far go out,
    // then the reason.
    if (got < 0) fail("cannot read the input: %s", std::strerror(errno));
    if (got > 0)
      in_len = std::size_t(got);
    else
      in_eof = true;
    in_buf[in_len] = 0;
    return;
  }
}

// A write may take only part of the buffer, so each round resumes at `done`.
void flush_out() {
  std::size_t done = 0;
  while (done < out_len) {
    ssize_t put = ::write(1, out_buf + done, out_len - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // The answers are lost: say so rather than report success. Nothing is
      // left pending, so the error path's own flush writes nothing more.
      const int why = put < 0 ? errno : EIO;
      out_len = 0;
      fail("cannot write the answers: %s", std::strerror(why));
    }
    done += std::size_t(put);
  }
  out_len = 0;
}

[[noreturn]] static void fail_line(const char* msg) {
  if (void (*hook)() = before_fail) {
    before_fail = nullptr;  // a failure inside the hook ends the run plainly
    try {
      hook();
    } catch (const std::bad_alloc&) {
      // The answers it wrote so far stand; the first error is the one to report.
    }
  }
  // Comes after the hook, so that the answers it added go out too, ahead of the message.
  flush_out();
  std::fprintf(stderr, "%s: %s\n", program_name, msg);
  std::fflush(stderr);
  // _Exit runs no static destructors or exit handlers, so nothing is torn down under a thread
  // still running.
  std::_Exit(1);
}

// A message longer than 511 characters is cut to fit.
void fail(const char* fmt, ...) {
  char msg[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  fail_line(msg);
}

void fail_value(const char* what) {
  fail("token %llu (byte %llu): %lld, expected %s", (unsigned long long)tok_count,
       (unsigned long long)tok_start, (long long)tok_value, what);
}

void fail_range(const char* what, std::int64_t lo, std::int64_t hi) {
  char range[600];
  if (hi == no_max)
    std::snprintf(range, sizeof range, "%s of at least %lld", what, (long long)lo);
  else if (lo == no_min)
    std::snprintf(range, sizeof range, "%s of at most %lld", what, (long long)hi);
  else
    std::snprintf(range, sizeof range, "%s in %lld..%lld", what, (long long)lo, (long long)hi);
  fail_value(range);
}

// A null `found` means the next unread byte is to be described: printable ones in quotes, others
// in hex, so a '-' followed by a space reports byte 0x20.
void fail_token(const char* expected, const char* found) {
  char seen[32];
  if (!found) {
    int c = peek();
    if (c < 0)
      found = "end of input";
    else if (c > ' ' && c < 127)
      std::snprintf(seen, sizeof seen, "'%c'", c);
    else
      std::snprintf(seen, sizeof seen, "byte 0x%02x", c);
    // At end of input `found` is already set and `seen` was never filled.
    if (c >= 0) found = seen;
  }
  fail("token %llu (byte %llu): expected %s, found %s", (unsigned long long)tok_count,
       (unsigned long long)tok_start, expected, found);
}

namespace {
// Carry the body and its status across the thread; creating and joining it order the accesses, so
// no lock is needed.
int (*run_body)();
int run_status;
void* run_thread(void*) {
  // An exception leaving a thread's start function would terminate the program without a message
  // or the pending answers.
  try {
    run_status = run_body();
  } catch (const std::bad_alloc&) {
    fail("%s do not fit in memory", memory_what);
  } catch (const std::length_error&) {  // a container asked for more than it can ever hold
    fail("%s do not fit in memory", memory_what);
  }
  return nullptr;
}
}  // namespace

namespace {
// Writes the whole text to standard output; a failed write ends the run.
int print(const std::string& text, const char* what) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) != 0) fail("cannot write the %s: %s", what, std::strerror(errno));
  return 0;
}
}  // namespace

int run(int argc, char** argv, const char* name, std::string (*usage)(), int (*body)()) {
  program_name = name;
  if (argc <= 1) return run(name, body);
  const std::string_view arg = argv[1];
  // -h and --help alike, as the tools take them.
  const bool help = arg == "-h" || arg == "--help";
  if (argc == 2 && arg == "--version") return print(std::string(name) + " " PROJECT_VERSION "\n", "version");
  if (argc == 2 && help) {
    const std::string summary = usage();
    const std::size_t rest = summary.find('\n');
    std::string text = summary.substr(0, rest);
    text.append("\n\nUsage: ").append(name).append(" [-h | --help | --version] < INPUT\n");
    if (rest != std::string::npos) text.append(summary, rest + 1);
    text.append(
        "\nOptions:\n"
        "  -h, --help  print this help and exit\n"
        "  --version   print the name and version and exit\n"
        "\nExit status:\n"
        "  0  every answer was written\n"
        "  1  the input was refused, could not be read, or did not fit in memory, or the\n"
        "     answers could not be written: the answers decided so far, then one line\n"
        "     on standard error\n"
        "  2  an argument other than -h, --help or --version\n");
    return print(text, "help");
  }
  // After a known option the extra argument is the stray one: "--help x" names x, while "x" alone
  // names itself.
  const char* stray = help || arg == "--version" ? argv[2] : argv[1];
  std::fprintf(stderr, "%s: unexpected argument '%s' (the input comes on standard input; see --help)\n", name,
               stray);
  return 2;
}

std::string usage(const std::string& summary, const std::string& task, const std::string& own,
                  const std::string& readme_section) {
  // The pointer to the README, broken at spaces so that no line passes 79 columns.
  const std::string pointer = "The README, section \"" + readme_section +
                              "\", says more: the input in full, where the programs of the task agree and "
                              "differ, and the bad-input line.";
  std::string text = summary + "\n\n" + task + "\n" + own + "\n", line;
  for (std::size_t at = 0; at < pointer.size();) {
    const std::size_t end = std::min(pointer.find(' ', at), pointer.size());
    // The 1 is the joining space: a line of 75 takes a word of 3 to reach 79, but a word of 4
    // starts a new line.
    if (!line.empty() && line.size() + 1 + (end - at) > 79) text += line + "\n", line.clear();
    if (!line.empty()) line += ' ';
    line.append(pointer, at, end - at);
    at = end + 1;
  }
  return text + line + "\n";
}

int run(const char* name, int (*body)()) {
  program_name = name;
  run_body = body;
  pthread_attr_t attr;
  pthread_t th;
  constexpr unsigned long long mib = stack_bytes >> 20;
  // pthread calls return their error code rather than setting errno, hence `why`.
  int why = pthread_attr_init(&attr);
  if (why == 0) why = pthread_attr_setstacksize(&attr, stack_bytes);
  if (why == 0) why = pthread_create(&th, &attr, run_thread, nullptr);
  if (why == EAGAIN || why == ENOMEM) fail("the %llu MiB stack of the main thread does not fit in memory", mib);
  if (why != 0) fail("cannot start the main thread with a %llu MiB stack: %s", mib, std::strerror(why));
  // The body's thread must be finished before the flush, as both use out_buf without a lock.
  pthread_join(th, nullptr);
  pthread_attr_destroy(&attr);
  flush_out();
  return run_status;
}

}  // namespace io
