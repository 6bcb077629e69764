#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace mk::files {

namespace {

// Takes no std::string by value so that errno is read before anything allocates.
[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
  throw FileError(std::string(what) + " " + path + ": " + std::strerror(err));
}

// Returns 0 or the errno of the failed write.
int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

ChangeHook gChangeHook = nullptr;

// Runs the hook when the scope ends, however it ends: a failed write may have changed the disk too.
struct Changed {
  ~Changed() {
    if (gChangeHook) gChangeHook();
  }
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

void CreateDirectories(const std::string& path) {
  if (path.empty()) throw FileError("cannot create a folder with an empty path");
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) throw FileError("cannot create folder " + path + ": " + ec.message());
  if (!std::filesystem::is_directory(path, ec)) {
    throw FileError("cannot create folder " + path + ": a file of that name is in the way");
  }
}

Kind KindOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
  return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

namespace {

std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    const size_t brk = data.find_first_of("\r\n", pos);
    if (brk == std::string::npos) {
      lines.emplace_back(data, pos);
      break;
    }
    lines.emplace_back(data, pos, brk - pos);
    pos = brk + 1;
    if (data[brk] == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
  }
  return lines;
}

// Reads at most `limit` bytes and one more, so that a caller can tell a file that is too large.
std::string ReadAll(int fd, const std::string& path, size_t limit) {
  std::string data;
  char buf[8192];
  for (;;) {
    const size_t want = limit - std::min(limit, data.size()) + 1;
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, want));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      Fail("cannot read", path, err);
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
    if (data.size() > limit) break;
  }
  ::close(fd);
  return data;
}

}  // namespace

std::vector<std::string> ReadLines(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  return SplitLines(ReadAll(fd, path, std::string().max_size() - 1));
}

std::vector<std::string> ReadLines(const std::string& path, size_t maxBytes) {
  // O_NOFOLLOW: a link in the save folder is not one of our files, whatever it points at.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ELOOP) throw FileError(path + " is a symbolic link, not a file");
    Fail("cannot open", path, errno);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    Fail("cannot read", path, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(path + " is not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    throw FileError(path + " holds " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes) +
                    " a file of its kind can");
  }
  std::string data = ReadAll(fd, path, maxBytes);
  if (data.size() > maxBytes) throw FileError(path + " grew past " + std::to_string(maxBytes) + " bytes while read");
  return SplitLines(data);
}

void WriteAtomic(const std::string& path, std::string_view content) {
  Changed changed;
  std::string tmp = path + ".tmp-XXXXXX";
  // mkostemp creates the file 0600: save files are private to the player anyway.
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) Fail("cannot create a temporary file for", path, errno);

  auto abandon = [&](const char* what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    Fail(what, path, err);
  };
  if (const int err = WriteAll(fd, content); err != 0) abandon("cannot write", err);
  if (::fsync(fd) != 0) abandon("cannot sync", errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) abandon("cannot close", errno);
  if (::rename(tmp.c_str(), path.c_str()) != 0) abandon("cannot replace", errno);

  // Make the rename itself durable. The new content is already in place here, so a
  // failure only means it might not survive a power cut; still report it.
  const std::string folder = FolderOf(path);
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) Fail("cannot open the folder to sync", folder, errno);
  if (::fsync(dfd) != 0 && errno != EINVAL) {  // EINVAL: the file system cannot sync folders
    const int err = errno;
    ::close(dfd);
    Fail("cannot sync the folder", folder, err);
  }
  ::close(dfd);
}

void KeepCopy(const std::string& from, const std::string& to) {
  Changed changed;
  const std::string tmp = to + ".tmp-keep00";
  ::unlink(tmp.c_str());
  if (::link(from.c_str(), tmp.c_str()) != 0) {
    // No hard links here (some removable or network file systems): copy the bytes instead.
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) Fail("cannot open", from, errno);
    const std::string data = ReadAll(fd, from, std::string().max_size() - 1);
    WriteAtomic(to, data);
    return;
  }
  if (::rename(tmp.c_str(), to.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Fail("cannot replace", to, err);
  }
}

std::string MoveAside(const std::string& from, const std::string& to) {
  Changed changed;
  for (int n = 1; n <= 99; ++n) {
    const std::string name = n == 1 ? to : to + "-" + std::to_string(n);
    if (KindOf(name) != Kind::Missing) continue;
    if (::rename(from.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST && errno != ENOTEMPTY) Fail("cannot move aside", from, errno);
  }
  throw FileError("cannot move aside " + from + ": every name beside it is taken");
}

int RemoveStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || name.size() != mark + 11) continue;
    if (KindOf(it->path().string()) != Kind::Regular) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0 && gChangeHook) gChangeHook();
  return removed;
}

void Append(const std::string& path, std::string_view text) {
  Changed changed;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot open", path, errno);
  if (const int err = WriteAll(fd, text); err != 0) {
    ::close(fd);
    Fail("cannot append to", path, err);
  }
  if (::close(fd) != 0) Fail("cannot close", path, errno);
}

bool Remove(const std::string& path) {
  Changed changed;
  return ::unlink(path.c_str()) == 0;
}

void SetChangeHook(ChangeHook hook) { gChangeHook = hook; }

}  // namespace mk::files
