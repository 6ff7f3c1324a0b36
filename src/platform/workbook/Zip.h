#pragma once
#include <map>
#include <string>
#include <vector>

namespace k7::xl::zip {

// Every entry of a zip file, by name. False with a message when unreadable.
bool readAll(const std::string& path, std::map<std::string, std::string>& out, std::string* error);
// Writes the entries in the given order, deflated at `level` (1 fastest .. 9 smallest).
bool writeAll(const std::string& path, const std::vector<std::pair<std::string, const std::string*>>& entries,
              std::string* error, int level = 1);

} // namespace k7::xl::zip
