#pragma once
// Finding and loading the video module. FFmpeg and the hundred-odd libraries behind it take tens
// of milliseconds to map and relocate, so the game does not link them: the module is loaded when
// the first clip is opened. It is looked for only beside the running executable (never in the
// working folder or a path from the environment), and a missing or broken module means no clips,
// logged once: the banners then show what they show for a clip that cannot be played.
#include <filesystem>
#include <string>

struct PdClipModule;

namespace engine {

// <folder of /proc/self/exe>/pitchdash-video.so; empty when the executable cannot be found.
std::filesystem::path ClipModulePath();

// Loads the module at `path` (kept loaded for the process); null with the reason when the file is
// missing, is not a module or is of another version.
const PdClipModule* LoadClipModule(const std::filesystem::path& path, std::string* error);

// The module the players use: the one put in place by UseClipModule, else the file (beside the
// executable unless UseClipModuleFile says otherwise), loaded at the first call. Null (logged once
// for each file) when it cannot be had.
const PdClipModule* SharedClipModule();

// Loads the shared module on a thread of its own; SharedClipModule waits for that load if it is
// still running, and logs its failure.
void PreloadClipModule();

// Puts `module` in place of the file (tests and tools that link the decoder); null goes back to it.
void UseClipModule(const PdClipModule* module);
// Where the tests, built apart from the game, find the module (a path fixed at build time); empty
// goes back to the one beside the executable.
void UseClipModuleFile(const std::filesystem::path& path);

}  // namespace engine
