/*
 * Chooses the colour and grass pattern of a level's pitch and writes them into three property sets
 * that are reused from level to level. Initialize puts the markings and built-in patterns in place
 * and subscribes to the configuration, which can later add a palette and decoded patterns.
 * FindRequestedField then fills the sets through the registered instance, or falls back to plain
 * coloured sets in the runtime's state when there is none. The chosen colour is remembered for
 * CurrentFieldColor.
 */
#include "pitch/FieldSystem.h"

#include <unordered_map>

#include "content/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/PngTexture.h"
#include "engine/render/Shader.h"
#include "framework/Hub.h"

namespace GameField {

using Data::Fields::FieldPatternData;

namespace {

struct FieldSystemState {
    engine::Ref<FieldSystem> instance;
    // Handed out when there is no field system, so callers always get sets to read.
    FieldGenerationData orphanBlocks;
    // Follows the last request made without a field system, so CurrentFieldColor still agrees with
    // the sets handed out.
    engine::Color orphanColor = FieldSystem::kFallbackColor;
    bool warnedNoInstance = false;
    bool warnedNoPatterns = false;
};
FieldSystemState& S() {
    return engine::Runtime::Current().State<FieldSystemState>();
}

void PutMarkup(engine::MaterialPropertyBlock& block, const std::shared_ptr<engine::Texture2D>& texture,
               engine::Vector4 tilingOffset) {
    if (!texture) return;
    block.SetTexture(engine::ShaderIds::SecondaryTex, texture);
    block.SetVector(engine::ShaderIds::SecondaryTexST, tilingOffset);
}

// Touches only the main colour and texture entries, so the markings written at initialization
// survive each new level.
void PutGrass(engine::MaterialPropertyBlock& block, engine::Color color, engine::Vector4 tilingOffset,
              const std::shared_ptr<engine::Texture2D>& texture) {
    block.SetColor(engine::ShaderIds::MainColor, color);
    block.SetVector(engine::ShaderIds::MainTexST, tilingOffset);
    block.SetTexture(engine::ShaderIds::MainTex, texture);
}

}  // namespace

void FieldSystem::SetPatternList(std::shared_ptr<const Data::Fields::FieldPatternList> patternList) {
    _patternList = std::move(patternList);
}

void FieldSystem::SetMarkupData(std::shared_ptr<const Data::Fields::FieldMarkupData> markupData) {
    _markupData = std::move(markupData);
}

FieldSystem* FieldSystem::Instance() {
    return S().instance.get();
}

void FieldSystem::OnEnable() {
    // Initializing again on a later enable would add the built-in patterns twice and subscribe a
    // second time.
    if (!_initialized) Initialize();
}

void FieldSystem::OnDestroy() {
    // Another system may have registered since, and its registration must stay.
    if (S().instance.get() == this) S().instance = nullptr;
}

void FieldSystem::Initialize() {
    S().instance = this;
    _blocks = {};
    if (const Data::Fields::FieldMarkupData* m = _markupData.get()) {
        PutMarkup(_blocks.GoalFieldBlock, m->GoalMarkupTexture(), m->GoalMarkupTilingOffset());
        PutMarkup(_blocks.CenterFieldBlock, m->CenterMarkupTexture(), m->CenterMarkupTilingOffset());
        PutMarkup(_blocks.LoopingFieldBlock, m->LoopingMarkupTexture(), m->LoopingMarkupTilingOffset());
    }
    // Built-in patterns go in before any downloaded ones, which lets a download replace a built-in
    // pattern of the same name in the lookup.
    if (_patternList) AddPatterns(_patternList->Patterns());
    if (_allPatterns.empty())
        engine::Log::Error(TypeName() + ":: (" + gameObject()->name() + ")  No grass pattern built in");
    Data::Hub::GameConfigLoaded()
        .Subscribe(
            [this](const std::shared_ptr<const Configs::GameConfig>& config) { OnGameConfigLoaded(config); })
        .AddTo(this);
    _initialized = true;
}

// The two containers treat equal names differently. If a built-in and a downloaded pattern are
// both called "Stripes", FindPattern returns the downloaded one, while RandomPattern can still
// draw either.
void FieldSystem::AddPatterns(const std::vector<std::shared_ptr<const FieldPatternData>>& patterns) {
    for (const auto& pattern : patterns) {
        if (!pattern) continue;
        _fieldLookup[pattern->Name()] = pattern;
        _allPatterns.push_back(pattern);
    }
}

void FieldSystem::OnGameConfigLoaded(const std::shared_ptr<const Configs::GameConfig>& config) {
    if (!config) return;
    // The palette is replaced as a whole, even by an empty one, whereas patterns are added to
    // those already known. It is taken before the early return, so a configuration without
    // patterns still brings its colours.
    _allColors = config->FieldColors();
    const auto& remote = config->ServerOnlyPatterns();
    if (!remote) return;
    // One texture per PNG, however many tiles share it.
    std::unordered_map<const std::vector<uint8_t>*, std::shared_ptr<engine::Texture2D>> decoded;
    // Keyed by the address of the PNG bytes, which the configuration keeps alive during this call.
    // Failed decodes are stored as null too, so a broken image is tried once; the texture carries
    // the asset name of its first use.
    auto texture = [&](const Configs::TextureData& data,
                       std::string* error) -> std::shared_ptr<engine::Texture2D> {
        if (!data.Png) {
            *error = (data.AssetName.empty() ? std::string("texture") : data.AssetName) + ": no image data";
            return nullptr;
        }
        if (auto it = decoded.find(data.Png.get()); it != decoded.end()) {
            // The decoder does not run for a cached failure, so the reason has to be supplied
            // again for this entry.
            if (!it->second) *error = data.AssetName + ": cannot be decoded";
            return it->second;
        }
        auto t = engine::PngTexture::Decode(*data.Png, data.AssetName, error);
        decoded[data.Png.get()] = t;
        return t;
    };
    std::vector<std::shared_ptr<const FieldPatternData>> patterns;
    for (const Configs::FieldPatternEntry& entry : remote->Patterns) {
        auto pattern = std::make_shared<FieldPatternData>(entry.Name);
        std::string error;
        auto tile = [&](const Configs::TextureData& data) {
            std::string reason;
            auto t = texture(data, &reason);
            // Only the first failure is kept: if the goal and looping textures both fail, the log
            // gives the goal's reason.
            if (!t && error.empty()) error = reason;
            return t;
        };
        pattern->SetGoalTile(tile(entry.GoalTileTexture), entry.GoalTilingOffset);
        pattern->SetCenterTile(tile(entry.CenterTileTexture), entry.CenterTilingOffset);
        pattern->SetLoopingTile(tile(entry.LoopingTileTexture), entry.LoopingTilingOffset);
        // A pattern with a texture missing would draw untextured grass: leave it out.
        if (!pattern->IsValid()) {
            engine::Log::Error("FieldSystem: pattern \"" + entry.Name +
                               "\" from the configuration is left out: " + error);
            continue;
        }
        patterns.push_back(std::move(pattern));
    }
    AddPatterns(patterns);
}

std::shared_ptr<const FieldPatternData> FieldSystem::RandomPattern() const {
    if (_allPatterns.empty()) return nullptr;
    // The upper bound must be exclusive for this index to hold: with 3 patterns the draw has to be
    // 0, 1 or 2.
    return _allPatterns[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_allPatterns.size())))];
}

std::shared_ptr<const FieldPatternData> FieldSystem::FindPattern(const std::string& name) const {
    auto it = _fieldLookup.find(name);
    return it == _fieldLookup.end() ? nullptr : it->second;
}

// The result is a reference to shared sets, so use it before the next request overwrites them.
// Without an instance only the main colour is set, and a random colour becomes the fallback.
FieldGenerationData& FieldSystem::FindRequestedField(const Configs::FieldData& fieldData) {
    FieldSystemState& s = S();
    if (FieldSystem* system = s.instance.get()) return system->Fill(fieldData);
    if (!s.warnedNoInstance) {
        engine::Log::Error("FieldSystem: no field system in the scene; the pitch keeps its plain look");
        s.warnedNoInstance = true;
    }
    s.orphanColor = fieldData.RandomizedColor ? kFallbackColor : fieldData.CustomColor;
    for (auto* block : {&s.orphanBlocks.GoalFieldBlock, &s.orphanBlocks.CenterFieldBlock,
                        &s.orphanBlocks.LoopingFieldBlock})
        block->SetColor(engine::ShaderIds::MainColor, s.orphanColor);
    return s.orphanBlocks;
}

FieldGenerationData& FieldSystem::Fill(const Configs::FieldData& fieldData) {
    engine::Color color = fieldData.CustomColor;
    if (fieldData.RandomizedColor) {
        color = _allColors.empty() ? kFallbackColor
                                   : _allColors[static_cast<size_t>(
                                         engine::Random::Range(0, static_cast<int>(_allColors.size())))];
    }
    // Stored before the pattern is looked up, so the ground colour matches the pitch even when no
    // pattern is found.
    _currentFieldColor = color;

    std::shared_ptr<const FieldPatternData> pattern;
    // An unknown name is not an error: it leaves the pointer null and the next line draws a random
    // pattern instead.
    if (fieldData.CustomPattern) pattern = FindPattern(fieldData.PatternName);
    if (!pattern) pattern = RandomPattern();
    if (!pattern) {
        FieldSystemState& s = S();
        if (!s.warnedNoPatterns) {
            engine::Log::Error("FieldSystem: no grass pattern to draw the pitch with");
            s.warnedNoPatterns = true;
        }
        for (auto* block : {&_blocks.GoalFieldBlock, &_blocks.CenterFieldBlock, &_blocks.LoopingFieldBlock})
            block->SetColor(engine::ShaderIds::MainColor, color);
        return _blocks;
    }
    PutGrass(_blocks.GoalFieldBlock, color, pattern->GoalTilingOffset(), pattern->GoalTileTexture());
    PutGrass(_blocks.CenterFieldBlock, color, pattern->CenterTilingOffset(), pattern->CenterTileTexture());
    PutGrass(_blocks.LoopingFieldBlock, color, pattern->LoopingTilingOffset(), pattern->LoopingTileTexture());
    return _blocks;
}

engine::Color FieldSystem::CurrentFieldColor() {
    FieldSystemState& s = S();
    if (FieldSystem* system = s.instance.get()) return system->_currentFieldColor;
    return s.orphanColor;
}

}  // namespace GameField
