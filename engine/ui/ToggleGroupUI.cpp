/*
 * Keeps the list of member toggles and switches the others off when one reports that it is on. A
 * toggle's Set calls NotifyToggleOn, which calls SetIsOn(false) on the other members; each of
 * those comes back through Set and asks AnyTogglesOn. That finds the newcomer on, because Set
 * stores its state before notifying, so the others may go off.
 */
#include "engine/ui/ToggleGroupUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ToggleUI.h"

namespace engine {

namespace {
std::string NameOf(const Component* c) {
    return IsAlive(c) && c->gameObject() ? c->gameObject()->name() : std::string("(none)");
}
}  // namespace

void ToggleGroupUI::RegisterToggle(ToggleUI* toggle) {
    if (!IsAlive(toggle)) return;
    for (auto& t : _toggles)
        if (t.get() == toggle) return;
    _toggles.emplace_back(toggle);
}

void ToggleGroupUI::UnregisterToggle(ToggleUI* toggle) {
    // Empty references are dropped in the same pass.
    std::erase_if(_toggles, [toggle](const Ref<ToggleUI>& t) { return !t || t.get() == toggle; });
}

bool ToggleGroupUI::ValidateToggleIsInGroup(ToggleUI* toggle) const {
    // Null is refused first, as it would otherwise match an entry whose reference is empty.
    bool member = toggle && std::any_of(_toggles.begin(), _toggles.end(),
                                        [toggle](const Ref<ToggleUI>& t) { return t.get() == toggle; });
    if (!member) Log::Error("Toggle " + NameOf(toggle) + " is not part of ToggleGroup " + NameOf(this));
    return member;
}

void ToggleGroupUI::NotifyToggleOn(ToggleUI* toggle) {
    if (!ValidateToggleIsInGroup(toggle)) return;
    // A copy: the members' callbacks may join or leave the group.
    std::vector<Ref<ToggleUI>> members = _toggles;
    // Each reference is read only when its turn comes, since an earlier callback may have emptied
    // it.
    for (auto& t : members)
        if (ToggleUI* other = t.get(); other && other != toggle) other->SetIsOn(false);
}

bool ToggleGroupUI::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(),
                       [](const Ref<ToggleUI>& t) { return t && t->IsOn(); });
}

std::vector<ToggleUI*> ToggleGroupUI::ActiveToggles() const {
    std::vector<ToggleUI*> out;
    for (auto& t : _toggles)
        if (t && t->IsOn()) out.push_back(t.get());
    return out;
}

void ToggleGroupUI::SetAllTogglesOff() {
    bool old = _allowSwitchOff;
    // Without this the last member to go off would find no other on and switch itself back on in
    // ToggleUI::Set.
    _allowSwitchOff = true;
    std::vector<Ref<ToggleUI>> members = _toggles;
    for (auto& t : members)
        if (ToggleUI* m = t.get()) m->SetIsOn(false);
    _allowSwitchOff = old;
}

// Counts live members only; empty references can stay in the list until the next UnregisterToggle.
size_t ToggleGroupUI::toggleCount() const {
    return static_cast<size_t>(
        std::count_if(_toggles.begin(), _toggles.end(), [](const Ref<ToggleUI>& t) { return !!t; }));
}

}  // namespace engine
