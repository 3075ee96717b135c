/*
 * Runs the timed upload of a key table as a state machine that StartRoutine begins and Resume
 * advances. A cycle waits for a non-empty table, lets the timer run out, copies the table, sends
 * the copy chunk by chunk and waits for each answer before the next request. CompleteRequest and
 * FailRequest do not move the routine themselves: they clear SendingRequest, and the next run sees
 * it. The typed subclasses supply table, chunks and JSON through the virtual methods.
 */
#include "services/SyncEntryBuffer.h"

#include "engine/core/Log.h"
#include "services/SyncWire.h"

namespace Integration::SparkSync {

void SyncEntryBuffer::Initialize(std::string saveEventName, float syncTimer) {
    SyncEventName = std::move(saveEventName);
    SyncTimer = syncTimer;
    Reset();
}

// Typed buffers call this first and then empty their table. _step is not touched, so a routine
// that was waiting for an answer moves on at its next run, as SendingRequest is now false.
void SyncEntryBuffer::Reset() {
    SendingRequest = false;
    LastSyncTimer = 0.0f;
    RequestTimeout = 0.0f;
    // The old cycle's entries and any late answer belong to the table just emptied.
    ++_generation;
    ClearCycle();
}

void SyncEntryBuffer::StartRoutine(float deltaTime, int64_t frame, bool ownerActive) {
    _step = Step::Begin;
    _lastFrame = frame;
    Run(deltaTime, ownerActive);
}

bool SyncEntryBuffer::Resume(float deltaTime, int64_t frame, bool ownerActive) {
    if (_step == Step::Ended || _step == Step::NotStarted) return false;
    // A second call with the same frame number must not subtract deltaTime from the timers again.
    if (frame != _lastFrame) {
        _lastFrame = frame;
        Run(deltaTime, ownerActive);
    }
    return _step != Step::Ended;
}

void SyncEntryBuffer::Run(float deltaTime, bool ownerActive) {
    // A break goes on to the next step within the same call; a return waits for the next run.
    for (;;) {
        switch (_step) {
            case Step::NotStarted:
            case Step::Ended:
                return;
            case Step::Begin:
                if (!ownerActive) {
                    _step = Step::Ended;
                    return;
                }
                _step = Step::WaitTable;
                break;
            case Step::WaitTable:
                if (Count() == 0) return;
                _step = Step::WaitTimer;
                break;
            case Step::WaitTimer:
                if (LastSyncTimer > 0.0f) {
                    // Sending starts one run after the timer crosses zero: with 0.1 left and a
                    // deltaTime of 0.25 it becomes -0.15 and returns, and the next run copies the
                    // table.
                    LastSyncTimer -= deltaTime;
                    return;
                }
                // The cycle sends this copy, so values set while it is under way change the table
                // but not the chunks still waiting.
                CopyTableToChunks();
                _step = Step::Chunks;
                break;
            case Step::Chunks: {
                if (ChunkCount() == 0) {
                    // The order matters to AfterSync handlers that set LastSyncTimer: firing
                    // first, their value is overwritten by SyncTimer; firing last, it stays.
                    if (FiresAfterSyncBeforeTimer()) {
                        AfterSync.Fire();
                        LastSyncTimer = SyncTimer;
                    } else {
                        LastSyncTimer = SyncTimer;
                        AfterSync.Fire();
                    }
                    // Besides Begin, this is the only look at ownerActive, so chunks still waiting
                    // go out before an inactive owner ends the routine.
                    if (!ownerActive) {
                        _step = Step::Ended;
                        return;
                    }
                    _step = Step::WaitTable;
                    break;
                }
                if (ClearsFailureWhenPreparing()) LastRequestFailed = false;
                // Flag and step are set before Send, so an answer given from inside Send is
                // accepted by CompleteRequest and WaitSending passes straight on.
                SendingRequest = true;
                auto [body, count] = PrepareRequest();
                _lastRequestBody = body;
                _step = Step::WaitSending;
                if (_transport)
                    _transport->Send({this, SyncEventName, DataKey, std::move(body), count, _generation});
                break;
            }
            case Step::WaitSending:
                if (SendingRequest) return;
                if (LastRequestFailed) {
                    RequestTimeout = ResendTimeout;
                    _step = Step::WaitResend;
                } else {
                    _step = Step::Chunks;
                }
                break;
            case Step::WaitResend:
                if (RequestTimeout > 0.0f) {
                    RequestTimeout -= deltaTime;
                    return;
                }
                _step = Step::Chunks;
                break;
        }
    }
}

bool SyncEntryBuffer::CompleteRequest(uint64_t generation, std::string_view responseBody) {
    // The generation refuses answers to requests sent before a Reset; the flag refuses one that
    // comes while nothing is in flight.
    if (generation != _generation || !SendingRequest) return false;
    std::vector<std::string> changed;
    std::string error;
    if (!ApplyResponse(responseBody, changed, error)) {
        engine::Log::Warning(SyncEventName + ": the backend's answer was refused: " + error);
        LastRequestFailed = true;
        SendingRequest = false;
        return false;
    }
    SetDataSynced(true);
    PropertyUpdateBuffer = std::move(changed);
    // A handler may call Reset and even start a new request. The flags then belong to the new
    // cycle, and clearing SendingRequest here would cut short the wait for the new answer.
    const uint64_t before = _generation;
    ResponseSuccess.Fire(&PropertyUpdateBuffer);
    if (before == _generation) {
        LastRequestFailed = false;
        SendingRequest = false;
    }
    return true;
}

void SyncEntryBuffer::FailRequest(uint64_t generation) {
    if (generation != _generation || !SendingRequest) return;
    LastRequestFailed = true;
    SendingRequest = false;
}

std::string BoolSyncEntryBuffer::RequestJson() const {
    return SyncWire::ToJson(_syncRequestData);
}
bool BoolSyncEntryBuffer::ParseResponse(std::string_view body, SyncResponseBool& out,
                                        std::string& error) const {
    return SyncWire::FromJson(body, out, error);
}

std::string LongSyncEntryBuffer::RequestJson() const {
    return SyncWire::ToJson(_syncRequestData);
}
bool LongSyncEntryBuffer::ParseResponse(std::string_view body, SyncResponseLong& out,
                                        std::string& error) const {
    return SyncWire::FromJson(body, out, error);
}

std::string StringSyncEntryBuffer::RequestJson() const {
    return SyncWire::ToJson(_syncRequestData);
}
bool StringSyncEntryBuffer::ParseResponse(std::string_view body, SyncResponseString& out,
                                          std::string& error) const {
    return SyncWire::FromJson(body, out, error);
}

}  // namespace Integration::SparkSync
