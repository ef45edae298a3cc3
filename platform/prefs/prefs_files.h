#pragma once
// The file-system side of the preference store: where it lives, who may read
// it, and where a damaged one is put aside.
#include <string>

namespace eng::prefs_files {

// Creates every missing directory of dir (mode 0700: the store is private).
// Returns "" on success, else what went wrong.
std::string makeDirs(const std::string& dir);
// The directory part of path ("" when path has none).
std::string parentDir(const std::string& path);
// Creates the store's file, read/write for its owner only. "" on success.
std::string createPrivate(const std::string& path);
// Takes group and other access away from the store and gives its -wal and
// -shm files (when present) the store's own mode. With followLink, a store
// reached through a symbolic link is restricted at its real place, when it
// belongs to this user.
void restrictToOwner(const std::string& path, bool followLink);
// Renames path (and its -wal and -shm files) to "<path>.damaged-<local time>",
// adding "-2", "-3", ... when that name is taken. Returns the new name, or ""
// with error set.
std::string setAside(const std::string& path, std::string& error);

}  // namespace eng::prefs_files
