#pragma once
// `pitchdash --print-profile`: the stored profile as JSON, for support, players and tests.
#include <filesystem>
#include <string>
#include <utility>

namespace PlayerControl {

// The profile file under a persistent data folder: DIR/Persistence/LocalData.dat.
std::filesystem::path ProfileFilePath(const std::filesystem::path& dataDir);

// Exit code and text. 0: the JSON (the plain fields, then every key in table order with its type,
// server-only flag and value; string keys also with their override flag). 1: there is no file.
// 3: the file cannot be read or decoded; the text says why. The file is only read.
std::pair<int, std::string> PrintProfileJson(const std::filesystem::path& path);

}  // namespace PlayerControl
