/*
 * Holds shared configs under their own names; lookups hand out shared pointers, and an unknown
 * name gives null.
 */
#include "content/ConfigLibrary.h"

namespace Configs {

void ConfigLibrary::Add(std::shared_ptr<const ConfigAsset> config) {
    if (!config) return;
    std::string name = config->Name;
    // A config added under a name already in use takes the place of the earlier one.
    _configs[std::move(name)] = std::move(config);
}

std::shared_ptr<const ConfigAsset> ConfigLibrary::Find(std::string_view name) const {
    auto it = _configs.find(name);
    return it == _configs.end() ? nullptr : it->second;
}

std::vector<std::string> ConfigLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_configs.size());
    for (const auto& [name, config] : _configs)
        names.push_back(name);
    return names;
}

}  // namespace Configs
