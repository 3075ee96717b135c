#pragma once
// The pitch look: the grass patterns the game knows (built in, plus those a downloaded
// configuration adds), the palette of pitch colours, and the three property sets a level's pitch
// is drawn with. One per scene, reachable through the static operations.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/FieldData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "pitch/FieldGenerationData.h"
#include "pitch/FieldMarkupData.h"
#include "pitch/FieldPatternList.h"

namespace Configs {
class GameConfig;
}

namespace GameField {

class FieldSystem : public engine::Component {
public:
    // Colour of a random pitch when the configuration brings no palette.
    static constexpr engine::Color kFallbackColor = engine::Color::FromBytes(6, 171, 95, 255);

    FieldSystem() = default;
    // Set up at creation, as the system reads its patterns when first enabled.
    FieldSystem(std::shared_ptr<const Data::Fields::FieldPatternList> patternList,
                std::shared_ptr<const Data::Fields::FieldMarkupData> markupData)
        : _patternList(std::move(patternList)), _markupData(std::move(markupData)) {}

    // Scene set-up, before the component is first enabled.
    void SetPatternList(std::shared_ptr<const Data::Fields::FieldPatternList> patternList);
    void SetMarkupData(std::shared_ptr<const Data::Fields::FieldMarkupData> markupData);

    // Fills the system's three property sets for the level's field record and returns them; a
    // later call changes the same sets.
    static FieldGenerationData& FindRequestedField(const Configs::FieldData& fieldData);
    static engine::Color CurrentFieldColor();
    static FieldSystem* Instance();

    // A pattern drawn evenly from every pattern known (null when there is none).
    std::shared_ptr<const Data::Fields::FieldPatternData> RandomPattern() const;
    // The pattern levels get under that name: the one added last.
    std::shared_ptr<const Data::Fields::FieldPatternData> FindPattern(const std::string& name) const;
    const std::vector<std::shared_ptr<const Data::Fields::FieldPatternData>>& AllPatterns() const {
        return _allPatterns;
    }
    const std::vector<engine::Color>& AllColors() const { return _allColors; }
    bool Initialized() const { return _initialized; }

    void OnEnable() override;
    void OnDestroy() override;

private:
    void Initialize();
    void AddPatterns(const std::vector<std::shared_ptr<const Data::Fields::FieldPatternData>>& patterns);
    void OnGameConfigLoaded(const std::shared_ptr<const Configs::GameConfig>& config);
    FieldGenerationData& Fill(const Configs::FieldData& fieldData);

    std::shared_ptr<const Data::Fields::FieldPatternList> _patternList;
    std::shared_ptr<const Data::Fields::FieldMarkupData> _markupData;
    std::unordered_map<std::string, std::shared_ptr<const Data::Fields::FieldPatternData>> _fieldLookup;
    std::vector<std::shared_ptr<const Data::Fields::FieldPatternData>> _allPatterns;
    std::vector<engine::Color> _allColors;
    FieldGenerationData _blocks;  // the goal, looping and centre sets
    bool _initialized = false;
    engine::Color _currentFieldColor = kFallbackColor;
};

}  // namespace GameField
