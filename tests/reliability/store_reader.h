#pragma once
// Reads a store file the way a checker must: read-only, never moving,
// repairing or folding anything, so what the game left is what is checked.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

// key -> value as text; nullopt when the file cannot be read as a store.
std::optional<std::map<std::string, std::string>> readStore(const std::string& path);
// One int key, or fallback when missing or unreadable.
int storedInt(const std::string& path, const std::string& key, int fallback);
// Files in dir whose name holds ".damaged-" (stores the game moved aside).
std::vector<std::string> setAsideFiles(const std::string& dir);
std::string fileBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

}  // namespace reliability
