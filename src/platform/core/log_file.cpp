#include "platform/core/log_file.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {
namespace {

pid_t g_copier = -1;
int g_terminal = -1;  // stderr as the program was given it

std::filesystem::path Numbered(const std::filesystem::path& folder, int run) {
  return folder /
         (run == 0 ? std::string("skidlane.log") : "skidlane." + std::to_string(run) + ".log");
}

bool WriteAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, static_cast<size_t>(size));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// The copying process: what the program writes to stderr, to both places, until the program
// and everything it started have closed their ends.
[[noreturn]] void Copy(int from, int terminal, int file) {
  char buffer[4096];
  bool terminal_open = true;
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (terminal_open) terminal_open = WriteAll(terminal, buffer, got);
    WriteAll(file, buffer, got);
  }
  _exit(0);
}

// At a normal exit the program waits for the last lines to be copied, so whoever reads its
// output afterwards sees all of it.
void WaitForCopier() {
  if (g_copier <= 0) return;
  std::fflush(stderr);
  // What is written after this (a sanitizer's report at exit) still reaches the terminal.
  if (g_terminal >= 0) dup2(g_terminal, STDERR_FILENO);
  // A program it started (a browser for a link) may hold stderr for long: wait a moment only.
  for (int tries = 0; tries < 100; ++tries) {
    if (waitpid(g_copier, nullptr, WNOHANG) != 0) break;
    usleep(10 * 1000);
  }
  g_copier = -1;
}

}  // namespace

Result<std::filesystem::path> StateDirectory() {
  std::filesystem::path folder;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && std::filesystem::path(state).is_absolute()) {
    folder = std::filesystem::path(state) / "skidlane";
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return Error{"no HOME and no XDG_STATE_HOME: nowhere to keep the log"};
    folder = std::filesystem::path(home) / ".local" / "state" / "skidlane";
  }
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  if (failed)
    return Error{folder.string() + ": cannot make the log folder (" + failed.message() + ")"};
  return folder;
}

Result<std::filesystem::path> StartLogFile(const std::filesystem::path& folder, int keep) {
  if (keep < 1) return Error{"the log keeps at least the current run"};
  if (g_copier > 0) return Error{"the log file is already started"};
  std::error_code ignored;
  std::filesystem::remove(Numbered(folder, keep - 1), ignored);
  for (int run = keep - 2; run >= 0; --run)
    if (std::filesystem::exists(Numbered(folder, run), ignored))
      std::filesystem::rename(Numbered(folder, run), Numbered(folder, run + 1), ignored);
  const std::filesystem::path path = Numbered(folder, 0);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0)
    return Error{path.string() + ": cannot write the log (" + std::strerror(errno) + ")"};
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    close(file);
    return Error{std::string("cannot start the log (") + std::strerror(errno) + ")"};
  }
  std::fflush(stderr);
  const pid_t copier = fork();
  if (copier < 0) {
    close(file);
    close(ends[0]);
    close(ends[1]);
    return Error{std::string("cannot start the log (") + std::strerror(errno) + ")"};
  }
  if (copier == 0) {
    close(ends[1]);
    Copy(ends[0], STDERR_FILENO, file);
  }
  close(ends[0]);
  close(file);
  g_terminal = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  // stderr itself is the pipe now; it is not closed on exec, so programs started later
  // (a browser for a link) log here as well.
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
  g_copier = copier;
  std::atexit(WaitForCopier);
  return path;
}

}  // namespace platform
