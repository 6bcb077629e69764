#pragma once
// File access for the save folder. Paths are plain strings because the game builds
// them by concatenating the folder and a file name.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace files {

// True when something exists at the path.
bool Exists(const std::string& path);

// Creates the folder and its parents; an existing folder is fine. Throws FileError.
void CreateDirectories(const std::string& path);

// What lies at a path, without following a symbolic link.
enum class Kind { Missing, Regular, Other };
Kind KindOf(const std::string& path);

// Lines split on "\n", "\r" or "\r\n"; a last line without a break counts, a trailing
// break adds no empty line. Throws FileError.
std::vector<std::string> ReadLines(const std::string& path);
// The same, for a file that must be a regular file of at most maxBytes: a symbolic link, a
// folder or a larger file throws FileError without being read whole.
std::vector<std::string> ReadLines(const std::string& path, size_t maxBytes);

// Replaces the file's content all at once: a temporary file in the same folder is
// written, synced and renamed over the path, so a crash mid-save never leaves a half
// file. On failure the old file is untouched, the temporary file is gone and
// FileError carries the system's message.
void WriteAtomic(const std::string& path, std::string_view content);

// Puts a copy of the regular file `from` at `to`, replacing `to` at once: a hard link where
// the file system has them, a synced copy otherwise. Throws FileError; `from` is untouched.
void KeepCopy(const std::string& from, const std::string& to);

// Moves whatever is at `from` (a file, a link, a folder) to `to`; when `to` is taken, to `to`
// followed by "-2", "-3", ... Returns the name used. Throws FileError.
std::string MoveAside(const std::string& from, const std::string& to);

// Removes the temporary files that interrupted atomic writes left in the folder (their names
// end in ".tmp-" and six characters). Returns how many were removed; never throws.
int RemoveStaleTemporaries(const std::string& folder);

// Appends to the file, creating it when missing. Throws FileError.
void Append(const std::string& path, std::string_view text);

// Deletes a file; false when there was nothing to delete or it could not be deleted.
bool Remove(const std::string& path);

// Called after every change the functions above made on disk (a write, copy, move, removal),
// on the thread that made it: a file system that lives in memory (the browser's) copies it
// to persistent storage then. Null (the default): nothing is called.
using ChangeHook = void (*)();
void SetChangeHook(ChangeHook hook);

}  // namespace files
}  // namespace mk
