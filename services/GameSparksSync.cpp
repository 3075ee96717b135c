/*
 * Puts a static interface over three buffers of synchronized values: bool, long and string. Calls
 * go through the instance registered in the runtime's state and do nothing or return a default
 * when there is none. Awake registers the component, Init starts the buffers' routines, Update
 * resumes them every frame, and OnDisable ends them. The transport is kept in the same state, so
 * it can be chosen before or after the component exists.
 */
#include "services/GameSparksSync.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "services/NativeLogin.h"

namespace Integration::SparkSync {

// One per runtime. The transport is a borrowed pointer: whoever sets it must keep it alive while
// it is in use here. Null selects nullTransport.
struct GameSparksSync::State {
    engine::Ref<GameSparksSync> instance;
    bool failedToLogin = false;
    NullBackendTransport nullTransport;
    IBackendTransport* transport = nullptr;
    // Handed out when there is no synchronizer, so that callers always have something to hold.
    SignalsFramework::Signal<std::vector<std::string>*> noResponse;
    SignalsFramework::Signal<> noAfterSync;
};

namespace {
GameSparksSync::State& S() {
    return engine::Runtime::Current().State<GameSparksSync::State>();
}
// Can be null before Awake and after OnDestroy, so callers here check it.
GameSparksSync* I() {
    return S().instance.get();
}
IBackendTransport* CurrentTransport() {
    auto& s = S();
    return s.transport ? s.transport : &s.nullTransport;
}
}  // namespace

GameSparksSync::GameSparksSync()
    : _boolBuffer(std::make_unique<BoolSyncEntryBuffer>()),
      _longBuffer(std::make_unique<LongSyncEntryBuffer>()),
      _stringBuffer(std::make_unique<StringSyncEntryBuffer>()) {}

GameSparksSync::~GameSparksSync() = default;

// The buffers exist from the start, so that the profile can write before Init.
void GameSparksSync::Awake() {
    S().instance = this;
}

GameSparksSync* GameSparksSync::Instance() {
    return I();
}

// May be called repeatedly: once started, further calls return early. With no instance it logs an
// error and starts nothing, so the caller has to call again later.
void GameSparksSync::Init() {
    GameSparksSync* self = I();
    if (!self) {
        ValidateInstance();
        return;
    }
    if (self->_initialized) return;
    self->StartSynchronizer();
}

void GameSparksSync::StartSynchronizer() {
    // The flag goes into the runtime's state, not the component, and nothing here clears it again.
    // BoolBufferSyncedOrFailed reads it.
    NativeLogin::LoginFailed().Subscribe([](const std::string&) { S().failedToLogin = true; }).AddTo(this);
    _boolBuffer->Initialize(BoolSyncEvent, SyncTimer);
    _longBuffer->Initialize(LongSyncEvent, SyncTimer);
    _stringBuffer->Initialize(StringSyncEvent, SyncTimer);
    IBackendTransport* transport = CurrentTransport();
    const float dt = engine::Time::deltaTime();
    const int64_t frame = engine::Time::frameCount();
    const bool active = isActiveAndEnabled();
    // The buffers are initialized above and given their transport before their routines start, so
    // a routine has somewhere to send from its first step.
    for (SyncEntryBuffer* b :
         {static_cast<SyncEntryBuffer*>(_boolBuffer.get()), static_cast<SyncEntryBuffer*>(_longBuffer.get()),
          static_cast<SyncEntryBuffer*>(_stringBuffer.get())}) {
        b->SetTransport(transport);
        b->StartRoutine(dt, frame, active);
    }
    S().instance = this;
    _initialized = true;
}

void GameSparksSync::Update() {
    // Before Init the routines have not been started, so there is nothing to resume, though the
    // buffers already accept values.
    if (!_initialized) return;
    const float dt = engine::Time::deltaTime();
    const int64_t frame = engine::Time::frameCount();
    const bool active = isActiveAndEnabled();
    _boolBuffer->Resume(dt, frame, active);
    _longBuffer->Resume(dt, frame, active);
    _stringBuffer->Resume(dt, frame, active);
}

// The routines end with their owner.
void GameSparksSync::OnDisable() {
    _boolBuffer->EndRoutine();
    _longBuffer->EndRoutine();
    _stringBuffer->EndRoutine();
}

void GameSparksSync::OnDestroy() {
    OnDisable();
    auto& s = S();
    // Clears the registration only if it is this object's or already empty; a replacement that
    // registered in the meantime stays in place.
    if (s.instance.get() == nullptr || s.instance.get() == this) s.instance = nullptr;
}

void GameSparksSync::AddLongKey(const std::string& key) {
    // Without an instance the key is dropped silently; the same holds for the setters below, so
    // writes have to come after Awake.
    if (auto* i = I()) i->_longBuffer->AddKey(key);
}
void GameSparksSync::AddBoolKey(const std::string& key) {
    if (auto* i = I()) i->_boolBuffer->AddKey(key);
}
void GameSparksSync::AddStringKey(const std::string& key) {
    if (auto* i = I()) i->_stringBuffer->AddKey(key);
}

void GameSparksSync::SetLong(const std::string& key, int64_t value, bool overrideRemote) {
    if (auto* i = I()) i->_longBuffer->SetValue(key, value, overrideRemote);
}
void GameSparksSync::SetBool(const std::string& key, bool value, bool overrideRemote) {
    if (auto* i = I()) i->_boolBuffer->SetValue(key, value, overrideRemote);
}
void GameSparksSync::SetString(const std::string& key, const std::optional<std::string>& value,
                               bool overrideRemote) {
    if (auto* i = I()) i->_stringBuffer->SetValue(key, value, overrideRemote);
}

int64_t GameSparksSync::GetLong(const std::string& key) {
    auto* i = I();
    const SyncStructLong* e = i ? i->_longBuffer->Find(key) : nullptr;
    // Zero stands for a stored 0, an unknown key and a missing instance alike; GetBool does the
    // same with false.
    return e ? e->v : 0;
}
bool GameSparksSync::GetBool(const std::string& key) {
    auto* i = I();
    const SyncStructBool* e = i ? i->_boolBuffer->Find(key) : nullptr;
    return e ? e->v : false;
}
std::optional<std::string> GameSparksSync::GetString(const std::string& key) {
    auto* i = I();
    const SyncStructString* e = i ? i->_stringBuffer->Find(key) : nullptr;
    // An entry whose value is null and a key that was not found both give nullopt.
    return e ? e->v : std::nullopt;
}

bool GameSparksSync::LongBufferSynced() {
    auto* i = I();
    // A missing instance counts as not synced.
    return i && i->_longBuffer->DataSynced();
}
bool GameSparksSync::BoolBufferSynced() {
    auto* i = I();
    return i && i->_boolBuffer->DataSynced();
}
bool GameSparksSync::StringBufferSynced() {
    auto* i = I();
    return i && i->_stringBuffer->DataSynced();
}
bool GameSparksSync::BoolBufferSyncedOrFailed() {
    // A failed login also ends the wait, since code waiting for the sync alone could otherwise
    // wait forever. True therefore does not prove that remote values have arrived.
    return BoolBufferSynced() || S().failedToLogin;
}

SignalsFramework::Signal<std::vector<std::string>*>& GameSparksSync::StringResponseSuccess() {
    auto* i = I();
    // The reference belongs to the current instance's buffer and must not outlive it. A
    // subscription made with no instance lands on the placeholder and is not carried over to a
    // buffer later, so subscribe after Awake.
    return i ? i->_stringBuffer->ResponseSuccess : S().noResponse;
}
SignalsFramework::Signal<std::vector<std::string>*>& GameSparksSync::BoolResponseSuccess() {
    auto* i = I();
    return i ? i->_boolBuffer->ResponseSuccess : S().noResponse;
}
SignalsFramework::Signal<std::vector<std::string>*>& GameSparksSync::LongResponseSuccess() {
    auto* i = I();
    return i ? i->_longBuffer->ResponseSuccess : S().noResponse;
}
SignalsFramework::Signal<>& GameSparksSync::LongBufferAfterSync() {
    auto* i = I();
    return i ? i->_longBuffer->AfterSync : S().noAfterSync;
}

void GameSparksSync::ClearData() {
    auto* i = I();
    // Resets the three buffers together; the transport and the failed-login flag stay as they are.
    if (!i) return;
    i->_boolBuffer->Reset();
    i->_longBuffer->Reset();
    i->_stringBuffer->Reset();
}

void GameSparksSync::ValidateInstance() {
    if (!I()) engine::Log::Error("GameSparksSync: the synchronizer instance is not available yet");
}

void GameSparksSync::SetTransport(IBackendTransport* transport) {
    // Stored even with no instance, for StartSynchronizer to pick up.
    S().transport = transport;
    if (auto* i = I()) {
        // Passes on the resolved transport, not the argument, so that null reaches the buffers as
        // nullTransport.
        IBackendTransport* t = CurrentTransport();
        i->_boolBuffer->SetTransport(t);
        i->_longBuffer->SetTransport(t);
        i->_stringBuffer->SetTransport(t);
    }
}

}  // namespace Integration::SparkSync
