#pragma once
// Opening a web address from the page: a new tab, with no way back to the game's page (noopener).
// Url::Open has already refused anything but http and https.
#include <string>

#include "engine/io/UrlOpener.h"

namespace engine {

class BrowserUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace engine
