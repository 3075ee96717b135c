#pragma once
// One typed mirror of the profile for the backend: an insertion-ordered table key -> entry, and the
// routine that, every SyncTimer seconds, hands the whole table to the transport in requests of at
// most 50 entries, last entries first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/Signal.h"
#include "services/IBackendTransport.h"
#include "services/SyncStructs.h"

namespace Integration::SparkSync {

class SyncEntryBuffer {
public:
    static constexpr size_t SendCapacity = 50;
    static constexpr float ResendTimeout = 5.0f;
    static constexpr const char* DataKey = "data";

    SyncEntryBuffer() = default;
    SyncEntryBuffer(const SyncEntryBuffer&) = delete;
    SyncEntryBuffer& operator=(const SyncEntryBuffer&) = delete;
    virtual ~SyncEntryBuffer() = default;

    virtual void Initialize(std::string saveEventName, float syncTimer);
    virtual void AddKey(const std::string& key) = 0;
    // Empties the table and stops the cycle in progress. The request in flight, if any, is
    // forgotten: its answer no longer applies (see Generation).
    virtual void Reset();

    // The table holds values confirmed by the backend; set only by a transport's answer.
    bool DataSynced() const { return _dataSynced; }
    void SetDataSynced(bool synced) { _dataSynced = synced; }

    // Fired with the keys whose values an answer changed; receivers may clear the list.
    SignalsFramework::Signal<std::vector<std::string>*> ResponseSuccess;
    SignalsFramework::Signal<> AfterSync;

    bool SendingRequest = false;
    float SyncTimer = 5.0f;
    float LastSyncTimer = 0.0f;
    float RequestTimeout = 0.0f;
    bool LastRequestFailed = false;
    std::string SyncEventName;
    std::vector<std::string> PropertyUpdateBuffer;

    virtual size_t Count() const = 0;
    // The body of the request prepared last (empty before the first).
    const std::string& LastRequestBody() const { return _lastRequestBody; }

    // The sync routine. Start runs it up to its first wait; Resume runs it, at most once a frame,
    // up to the next one. `ownerActive` false ends it. False once it has ended.
    void StartRoutine(float deltaTime, int64_t frame, bool ownerActive);
    bool Resume(float deltaTime, int64_t frame, bool ownerActive);
    bool RoutineRunning() const { return _step != Step::Ended && _step != Step::NotStarted; }
    void EndRoutine() { _step = Step::Ended; }

    void SetTransport(IBackendTransport* transport) { _transport = transport; }
    // Changes at every Reset; answers for an older generation are dropped.
    uint64_t Generation() const { return _generation; }
    // The transport's answers. A successful answer writes the backend's values into the table
    // (except keys overridden locally while the request was in flight), marks the buffer synced
    // and fires ResponseSuccess. A body that cannot be read counts as a failure.
    bool CompleteRequest(uint64_t generation, std::string_view responseBody);
    void FailRequest(uint64_t generation);

protected:
    virtual void CopyTableToChunks() = 0;
    virtual size_t ChunkCount() const = 0;
    // Moves up to SendCapacity entries from the end of the chunk list into the request and
    // returns the request body and its entry count.
    virtual std::pair<std::string, size_t> PrepareRequest() = 0;
    virtual bool ApplyResponse(std::string_view body, std::vector<std::string>& changed,
                               std::string& error) = 0;
    virtual void ClearCycle() = 0;
    // Quirks of the three buffers, kept as they are.
    virtual bool ClearsFailureWhenPreparing() const { return false; }
    virtual bool FiresAfterSyncBeforeTimer() const { return false; }

    std::unordered_set<std::string> _modifiedDuringSync;

private:
    enum class Step { NotStarted, Begin, WaitTable, WaitTimer, Chunks, WaitSending, WaitResend, Ended };
    void Run(float deltaTime, bool ownerActive);

    Step _step = Step::NotStarted;
    int64_t _lastFrame = -1;
    bool _dataSynced = false;
    uint64_t _generation = 1;
    IBackendTransport* _transport = nullptr;
    std::string _lastRequestBody;
};

namespace detail {
template <class Entry>
struct EntryTraits;
template <>
struct EntryTraits<SyncStructBool> {
    using Value = bool;
    using Request = SyncRequestBool;
    using Response = SyncResponseBool;
    static Value Default() { return false; }
};
template <>
struct EntryTraits<SyncStructLong> {
    using Value = int64_t;
    using Request = SyncRequestLong;
    using Response = SyncResponseLong;
    static Value Default() { return 0; }
};
template <>
struct EntryTraits<SyncStructString> {
    using Value = std::optional<std::string>;
    using Request = SyncRequestString;
    using Response = SyncResponseString;
    static Value Default() { return std::string(); }
};
}  // namespace detail

template <class Entry>
class SyncEntryBufferOf : public SyncEntryBuffer {
public:
    using Traits = detail::EntryTraits<Entry>;
    using Value = typename Traits::Value;

    // Adds an entry with the default value (false, 0, the empty string) when the key has none.
    void AddKey(const std::string& key) override {
        if (_index.count(key)) return;
        _index.emplace(key, _buffer.size());
        _buffer.push_back(Entry{key, Traits::Default(), false});
    }

    // Stores the entry; once a key's override flag is set it stays set.
    void SetValue(const std::string& key, Value value, bool overrideCloud) {
        auto it = _index.find(key);
        bool o = overrideCloud;
        if (it == _index.end()) {
            _index.emplace(key, _buffer.size());
            _buffer.push_back(Entry{key, std::move(value), o});
        } else {
            Entry& e = _buffer[it->second];
            o = o || e.o;
            e.v = std::move(value);
            e.o = o;
        }
        if (SendingRequest && o) _modifiedDuringSync.insert(key);
    }

    const Entry* Find(const std::string& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_buffer[it->second];
    }

    void Reset() override {
        SyncEntryBuffer::Reset();
        _buffer.clear();
        _index.clear();
    }

    size_t Count() const override { return _buffer.size(); }
    const std::vector<Entry>& Entries() const { return _buffer; }
    const std::vector<Entry>& Chunks() const { return _chunkBuffer; }
    const typename Traits::Request& CurrentRequest() const { return _syncRequestData; }

protected:
    void CopyTableToChunks() override { _chunkBuffer = _buffer; }
    size_t ChunkCount() const override { return _chunkBuffer.size(); }

    std::pair<std::string, size_t> PrepareRequest() override {
        _requestBuffer.clear();
        while (_requestBuffer.size() < SendCapacity && !_chunkBuffer.empty()) {
            _requestBuffer.push_back(std::move(_chunkBuffer.back()));
            _chunkBuffer.pop_back();
        }
        _syncRequestData.Buffer = _requestBuffer;
        return {RequestJson(), _requestBuffer.size()};
    }

    bool ApplyResponse(std::string_view body, std::vector<std::string>& changed,
                       std::string& error) override {
        typename Traits::Response response;
        if (!ParseResponse(body, response, error)) return false;
        for (auto& d : response.Data) {
            auto it = _index.find(d.k);
            if (it == _index.end() || _modifiedDuringSync.count(d.k)) continue;
            Entry& e = _buffer[it->second];
            if (e.v == d.v) continue;
            e.v = std::move(d.v);
            changed.push_back(d.k);
        }
        _modifiedDuringSync.clear();
        return true;
    }

    void ClearCycle() override {
        _chunkBuffer.clear();
        _requestBuffer.clear();
        _syncRequestData.Buffer.clear();
        _modifiedDuringSync.clear();
    }

    virtual std::string RequestJson() const = 0;
    virtual bool ParseResponse(std::string_view body, typename Traits::Response& out,
                               std::string& error) const = 0;

    std::vector<Entry> _buffer;
    std::unordered_map<std::string, size_t> _index;
    std::vector<Entry> _requestBuffer;
    typename Traits::Request _syncRequestData;
    std::vector<Entry> _chunkBuffer;
};

class BoolSyncEntryBuffer final : public SyncEntryBufferOf<SyncStructBool> {
protected:
    std::string RequestJson() const override;
    bool ParseResponse(std::string_view body, SyncResponseBool& out, std::string& error) const override;
    bool ClearsFailureWhenPreparing() const override { return true; }
};

class LongSyncEntryBuffer final : public SyncEntryBufferOf<SyncStructLong> {
protected:
    std::string RequestJson() const override;
    bool ParseResponse(std::string_view body, SyncResponseLong& out, std::string& error) const override;
    bool FiresAfterSyncBeforeTimer() const override { return true; }
};

class StringSyncEntryBuffer final : public SyncEntryBufferOf<SyncStructString> {
protected:
    std::string RequestJson() const override;
    bool ParseResponse(std::string_view body, SyncResponseString& out, std::string& error) const override;
};

}  // namespace Integration::SparkSync
