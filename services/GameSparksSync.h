#pragma once
// The client side of the profile's synchronization with the game backend: three typed buffers that
// mirror the profile, each with a routine that hands its whole table to the transport every
// SyncTimer seconds. Without a transport (this game) the first request of each buffer stays in
// flight, no buffer is ever synced, and the profile's local values always win.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Signal.h"
#include "services/IBackendTransport.h"
#include "services/SyncEntryBuffer.h"

namespace Integration::SparkSync {

class GameSparksSync : public engine::Component {
public:
    static constexpr const char* BoolSyncEvent = "sync_data_bool";
    static constexpr const char* LongSyncEvent = "sync_data_long";
    static constexpr const char* StringSyncEvent = "sync_data_string";

    // Seconds between two sync cycles of a buffer.
    float SyncTimer = 5.0f;

    GameSparksSync();
    ~GameSparksSync() override;

    static GameSparksSync* Instance();
    // First call only: starts the synchronizer. Later calls do nothing.
    static void Init();

    static void AddLongKey(const std::string& key);
    static void AddBoolKey(const std::string& key);
    static void AddStringKey(const std::string& key);
    static void SetLong(const std::string& key, int64_t value, bool overrideRemote);
    static void SetBool(const std::string& key, bool value, bool overrideRemote);
    static void SetString(const std::string& key, const std::optional<std::string>& value,
                          bool overrideRemote);
    // 0, false or no string when the key has no entry.
    static int64_t GetLong(const std::string& key);
    static bool GetBool(const std::string& key);
    static std::optional<std::string> GetString(const std::string& key);

    static bool LongBufferSynced();
    static bool BoolBufferSynced();
    static bool StringBufferSynced();
    static bool BoolBufferSyncedOrFailed();

    static SignalsFramework::Signal<std::vector<std::string>*>& StringResponseSuccess();
    static SignalsFramework::Signal<std::vector<std::string>*>& BoolResponseSuccess();
    static SignalsFramework::Signal<std::vector<std::string>*>& LongResponseSuccess();
    static SignalsFramework::Signal<>& LongBufferAfterSync();

    // Empties the three buffers.
    static void ClearData();
    static void ValidateInstance();

    // The transport of the current runtime; none keeps every request in flight.
    static void SetTransport(IBackendTransport* transport);

    BoolSyncEntryBuffer& BoolBuffer() { return *_boolBuffer; }
    LongSyncEntryBuffer& LongBuffer() { return *_longBuffer; }
    StringSyncEntryBuffer& StringBuffer() { return *_stringBuffer; }
    bool Initialized() const { return _initialized; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct State;

private:
    void StartSynchronizer();

    bool _initialized = false;
    std::unique_ptr<BoolSyncEntryBuffer> _boolBuffer;
    std::unique_ptr<LongSyncEntryBuffer> _longBuffer;
    std::unique_ptr<StringSyncEntryBuffer> _stringBuffer;
};

}  // namespace Integration::SparkSync
