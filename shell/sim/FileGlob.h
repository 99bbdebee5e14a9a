// Patterns of data-folder files ("Gallery/*.png"): '/'-separated parts with the shell's
// wildcards (*, ?, [...]) inside one part, always relative to the folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

// Why the pattern cannot name a file inside the folder (absolute, "..", empty part); "" when
// it can.
std::string PatternProblem(std::string_view pattern);
// True when a regular file below root matches the pattern.
bool AnyFileMatches(const std::filesystem::path& root, std::string_view pattern);

}  // namespace shell
