#pragma once
// Opening a web address in the device's browser. Only http and https addresses are ever handed on:
// an address comes from remote settings or other outside input, and anything else (a file, a
// custom scheme, a command-line switch) must never reach the platform's opener. Without an opener
// installed (tests, headless runs) nothing opens and the call says so.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // `url` has passed IsWebAddress. True when the platform took it.
    virtual bool Open(const std::string& url) = 0;
};

// The desktop's opener: runs xdg-open with the address as its one argument (no shell). Finished
// children are reaped on later calls and when the opener goes away.
class SpawnUrlOpener final : public IUrlOpener {
public:
    explicit SpawnUrlOpener(std::string program = "xdg-open") : _program(std::move(program)) {}
    ~SpawnUrlOpener() override;
    bool Open(const std::string& url) override;

private:
    void Reap(bool wait);
    std::string _program;
    std::vector<int> _children;
};

// Writes down what it was asked to open (tests).
class RecordingUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return accept;
    }
    std::vector<std::string> opened;
    bool accept = true;
};

class Url {
public:
    // An absolute http:// or https:// address with a host, no spaces and no control characters.
    static bool IsWebAddress(std::string_view url);
    // Opens a web address through the runtime's opener. False (with a logged warning) for anything
    // that is not a web address, and when no opener is installed or it refused.
    static bool Open(std::string_view url);
    static void SetOpener(std::shared_ptr<IUrlOpener> opener);
    static IUrlOpener* Opener();
    struct State;
};

}  // namespace engine
