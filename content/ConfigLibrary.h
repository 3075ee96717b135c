#pragma once
// Every config loaded with a game configuration, by name. Stages hold the same objects.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ConfigAsset.h"

namespace Configs {

class ConfigLibrary {
public:
    void Add(std::shared_ptr<const ConfigAsset> config);

    std::shared_ptr<const ConfigAsset> Find(std::string_view name) const;
    // The named config when it is exactly a `T`.
    template <class T>
    std::shared_ptr<const T> Get(std::string_view name) const {
        return As<T>(Find(name));
    }
    std::vector<std::string> Names() const;
    std::size_t Count() const { return _configs.size(); }

private:
    std::map<std::string, std::shared_ptr<const ConfigAsset>, std::less<>> _configs;
};

}  // namespace Configs
