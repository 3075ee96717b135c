#pragma once
// The pitch as content: the built-in template "Fields/Field" and its three tile templates, the
// built-in grass patterns and the line markings, and a field system set up with them.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "pitch/FieldMarkupData.h"
#include "pitch/FieldPatternList.h"
#include "pitch/FieldSystem.h"

namespace Models {

struct PitchTemplates {
    const engine::Template* field = nullptr;
    const engine::Template* goalTile = nullptr;
    const engine::Template* centerTile = nullptr;
    const engine::Template* loopingTile = nullptr;
};

// Registers the templates once per runtime (later calls return the same ones). Run it before the
// field bootstrap's start-up hook.
const PitchTemplates& RegisterPitchTemplates();

// "Grass", "Stripes", "Checks" and "Diagonal".
std::shared_ptr<const Data::Fields::FieldPatternList> BuiltInPatterns();
std::shared_ptr<const Data::Fields::FieldMarkupData> BuiltInMarkup();

// Adds the scene's field system to `go`, with the built-in patterns and markings.
GameField::FieldSystem* AddFieldSystem(engine::GameObject* go);

}  // namespace Models
