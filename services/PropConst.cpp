/*
 * Builds the configuration's path from the first resource search root, or from the relative folder
 * "assets" when there is none.
 */
#include "services/PropConst.h"

#include "engine/io/Resources.h"

namespace RuntimeSettings {

std::filesystem::path PropConst::GameConfigLocalFilePath() {
    auto roots = engine::Resources::SearchRoots();
    const std::filesystem::path root = roots.empty() ? std::filesystem::path("assets") : roots.front();
    return root / GameConfigStreamingAssetsNameAndroid;
}

}  // namespace RuntimeSettings
