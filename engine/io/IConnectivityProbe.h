#pragma once
// Whether the internet can be reached. The real probe lives in engine/backends.
namespace engine {

class IConnectivityProbe {
public:
    virtual ~IConnectivityProbe() = default;
    virtual bool IsReachable() = 0;
};

// No network backend: never reachable.
class NullConnectivityProbe : public IConnectivityProbe {
public:
    bool IsReachable() override { return false; }
};

// Tests flip the answer and see how often it was asked.
class FakeConnectivityProbe : public IConnectivityProbe {
public:
    explicit FakeConnectivityProbe(bool reachable = true) : _reachable(reachable) {}
    bool IsReachable() override {
        ++_probeCount;
        return _reachable;
    }
    void SetReachable(bool reachable) { _reachable = reachable; }
    int ProbeCount() const { return _probeCount; }

private:
    bool _reachable;
    int _probeCount = 0;
};

}  // namespace engine
