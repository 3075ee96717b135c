#pragma once
// The rules a team name follows before it is stored and sent to the backend: no control
// characters, no white space at either end, at most "name_size" characters (a missing or
// non-positive size means the default), and "Player" when nothing is left.
#include <optional>
#include <string>
#include <string_view>

namespace UI::Stats {

inline constexpr const char* kDefaultTeamName = "Player";
// Used when "name_size" is missing, 0 or negative.
inline constexpr int kDefaultNameSize = 16;

// The character limit of the name field, from the remote "name_size".
int TeamNameLimit();
int TeamNameLimit(int nameSize);
// `name` without control characters (C0, DEL, C1) or broken UTF-8, trimmed, cut to `limit` code
// points.
std::string CleanTeamName(std::string_view name, int limit);
bool IsBlank(std::string_view text);
// Reads a whole number of up to 32 bits; nullopt for anything else (letters, a sign alone,
// overflow, an empty text).
std::optional<int> ParseInt32(std::string_view text);

}  // namespace UI::Stats
