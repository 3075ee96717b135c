/*
 * Holds one remote-settings service per runtime, starting with the null one.
 */
#include "services/RemoteSettings.h"

#include "engine/core/Runtime.h"

namespace RuntimeSettings {

struct RemoteSettings::State {
    std::shared_ptr<IRemoteSettingsService> service = std::make_shared<NullRemoteSettingsService>();
};

IRemoteSettingsService& RemoteSettings::Service() {
    return *engine::Runtime::Current().State<State>().service;
}

void RemoteSettings::Use(std::shared_ptr<IRemoteSettingsService> service) {
    auto& s = engine::Runtime::Current().State<State>();
    // Null brings back the null service, so Service can dereference without a check. Updated
    // belongs to the service object, so subscribers of the old service do not carry over.
    s.service = service ? std::move(service) : std::make_shared<NullRemoteSettingsService>();
}

}  // namespace RuntimeSettings
