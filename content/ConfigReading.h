#pragma once
// Reading one config file: the "type" member names the concrete class, the rest are its fields
// (absent fields keep the class defaults).
#include <memory>
#include <string>

#include "content/ConfigAsset.h"
#include "content/JsonReading.h"

namespace Configs::detail {

// Null when the file has errors (all reported).
std::shared_ptr<ConfigAsset> ReadConfig(FileReader& file, const Json& root, const std::string& name);

}  // namespace Configs::detail
