/*
 * Turns the JSON files of a content source into checked game, level and config objects. LoadGame
 * reads the game file and asks Level for every listed level; Level runs a LevelReader, which asks
 * Config for the configs its stages name. Level and Config cache by name and remember failures
 * too, so such a file is read and reported once per loader. An error in a level refuses that level
 * only, while an error in the game file refuses the game. LoadAllLevels relies on LoadGame having
 * recorded the listed levels.
 */
#include "content/ContentLoader.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "content/ConfigReading.h"
#include "content/FootballerResolution.h"
#include "content/JsonReading.h"
#include "content/LayoutCheck.h"
#include "engine/io/FileSystem.h"

namespace Configs {
namespace {

using detail::FileReader;
using detail::Json;
using detail::ObjectReader;

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// "an attacker", "a defender", "a goal keeper".
std::string Article(FootballerKind kind) {
    return std::string(kind == FootballerKind::Attacker ? "an " : "a ") + ToString(kind);
}

// Extends a position by an array index: "/Stars" and 2 give "/Stars/2".
std::string Index(const std::string& at, std::size_t i) {
    return at + "/" + std::to_string(i);
}

// The name goes into the path unchanged, so the callers of Config and Level test it with
// IsValidContentName first.
std::string PathOf(std::string_view folder, std::string_view name) {
    return std::string(folder) + "/" + std::string(name) + std::string(ContentPaths::JsonExtension);
}

// Reads and parses a whole file; reports and gives none on any failure.
std::optional<Json> ReadDocument(const IContentSource& source, std::string_view path, std::size_t maxBytes,
                                 FileReader& file) {
    auto text = source.ReadText(path, maxBytes);
    if (!text) {
        // A missing file gets a plain message of its own; other failures carry the source's
        // explanation.
        file.Error("", text.Status == engine::IoStatus::NotFound ? "the file does not exist"
                                                                 : "the file cannot be read: " + text.Error);
        return std::nullopt;
    }
    return file.Parse(text.Value);
}

// Compares the first eight bytes with the PNG signature and does not decode the image. The size
// test comes first, so std::equal does not read past the end of a shorter buffer.
bool IsPng(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof(kSignature) &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

}  // namespace

// Content names become file names. Only ASCII letters, digits, '_', '-' and '.' pass, so a name
// holds no path separator, and as it cannot begin with a dot it cannot be "..". 64 characters
// pass, 65 do not. The explicit ranges keep the result independent of the locale.
bool IsValidContentName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

namespace {

// Extra grass patterns of the game file, with their textures read and checked.
void ReadPatterns(const IContentSource& source, const ContentLimits& limits, FileReader& file,
                  const Json& value, const std::string& at, GameConfig& game) {
    const Json* a = detail::ExpectArray(file, value, at, limits.MaxPatterns);
    if (!a) return;
    auto list = std::make_shared<FieldPatternListData>();
    for (std::size_t i = 0; i < a->size(); ++i) {
        ObjectReader p(file, (*a)[i], Index(at, i));
        // An entry that is no object is skipped, and the loop goes on so that later entries are
        // still checked.
        if (!p.Ok()) continue;
        FieldPatternEntry entry;
        if (p.Required("Name", entry.Name) && entry.Name.empty())
            file.Error(p.At("Name"), "a pattern needs a name");
        // Reads one texture member: the file name, then the bytes, then the signature. Each
        // failure is reported at the member and leaves `Png` unset; the error makes LoadGame
        // return null in the end, so such an entry does not reach a game.
        auto texture = [&](std::string_view member, TextureData& out) {
            std::string fileName;
            if (!p.Required(member, fileName)) return;
            const std::string tat = p.At(member);
            // The length test stands before substr, which would otherwise get a start below zero
            // for a short name. "a.png" has five characters and passes; ".png" alone is refused,
            // and so is the ending ".PNG".
            if (!engine::FileSystem::IsPlainFileName(fileName) || fileName.size() < 5 ||
                fileName.substr(fileName.size() - 4) != ".png") {
                file.Error(tat,
                           Quote(fileName) + " is not a texture file name (a plain name ending in \".png\")");
                return;
            }
            // The full asset name is kept next to the bytes because PackContent uses it to read
            // the texture again and to pack shared ones once.
            out.AssetName = std::string(ContentPaths::TexturesFolder) + "/" + fileName;
            auto bytes = source.ReadBytes(out.AssetName, limits.MaxTextureBytes);
            if (!bytes) {
                file.Error(tat, "the texture " + source.DisplayName(out.AssetName) +
                                    " cannot be read: " + bytes.Error);
                return;
            }
            if (!IsPng(bytes.Value)) {
                file.Error(tat, "the texture " + source.DisplayName(out.AssetName) + " is not a PNG image");
                return;
            }
            // Moved into a shared constant buffer, so copying the entry does not copy the image.
            out.Png = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes.Value));
        };
        texture("GoalTileTexture", entry.GoalTileTexture);
        p.Optional("GoalTilingOffset", entry.GoalTilingOffset);
        texture("CenterTileTexture", entry.CenterTileTexture);
        p.Optional("CenterTilingOffset", entry.CenterTilingOffset);
        texture("LoopingTileTexture", entry.LoopingTileTexture);
        p.Optional("LoopingTilingOffset", entry.LoopingTilingOffset);
        p.WarnUnknown();
        list->Patterns.push_back(std::move(entry));
    }
    game.SetServerOnlyPatterns(std::move(list));
}

}  // namespace

// Reads one level file into a LevelConfig, reporting through `file`.
class LevelReader {
public:
    // One reader serves one level: the lists it gathers while reading are not cleared, so a second
    // Read on the same object would mix two levels.
    LevelReader(ContentLoader& loader, FileReader& file, LevelConfig& level)
        : _loader(loader), _limits(loader._limits), _file(file), _level(level) {}

    // Works in two phases. The first reads all members and reports as many problems as it can
    // find. The second compares parts of the level with each other and runs only without errors,
    // because it relies on complete data.
    void Read(const Json& root) {
        ObjectReader r(_file, root, "");
        if (!r.Ok()) return;
        r.Optional("Title", _level.Title);
        // Shared by two members. Each setter runs only when its own Optional succeeded, so the
        // value of the first cannot slip into the second.
        bool flag = false;
        if (r.Optional("UpdateAssetsInsideEditor", flag)) _level.SetUpdateAssetsInsideEditor(flag);
        // Starts from the level's default, which stays when the member is absent.
        std::int64_t reward = _level.SoftCurrencyReward();
        if (r.Optional("SoftCurrencyReward", reward)) {
            if (reward < 0) _file.Error(r.At("SoftCurrencyReward"), "the reward cannot be negative");
            _level.SetSoftCurrencyReward(reward);
        }
        if (r.Optional("HasSkinReward", flag)) _level.SetHasSkinReward(flag);
        // Only a duration given in the file is tested. The negated comparison refuses 0 and
        // negative values.
        if (r.Optional("LevelDuration", _level.LevelDuration) && !(_level.LevelDuration > 0))
            _file.Error(r.At("LevelDuration"), "the level duration must be above 0 seconds");
        if (const Json* field = r.Get("Field")) ReadField(*field, r.At("Field"));

        if (const Json* goal = r.Need("Goal",
                                      "a level needs a goal (the pitch, the stands and the camera limit are "
                                      "placed from it)")) {
            ObjectReader g(_file, *goal, r.At("Goal"));
            if (g.Ok()) {
                _level.Goal = GoalData{ReadTransform(g, true)};
                g.WarnUnknown();
            }
        }

        // Players come before stars and stages: CheckGuid looks GUIDs up in the lists filled here,
        // and read earlier each reference would name nobody.
        ReadPlayers(r);
        CheckDuplicateGuids();
        if (const Json* stars = r.Get("Stars")) ReadStars(*stars, r.At("Stars"));
        ReadStages(r);
        r.WarnUnknown();
        // Level uses a fresh FileReader for each level, so this counts the errors of this level
        // alone. A refused config counts as well, through the error at the place that names it.
        if (_file.Errors() > 0) return;

        CheckStageChain();
        CheckPaths();
        // Reports the first failed check only, and against the whole file, since it belongs to no
        // single member.
        if (auto check = _level.FirstFailedCheck(); check != LevelConfig::ValidityCheck::Passed)
            _file.Error("", std::string("the level is not valid: ") + ToString(check));
        // Layout findings are warnings, so they do not refuse the level; they are looked for only
        // in a level that passed everything before.
        if (_file.Errors() == 0) {
            for (const LayoutWarning& w : CheckLayout(_level))
                _file.Warning(w.Pointer, w.Reason);
        }
    }

private:
    // Reads a placement. `positionRequired` is false for a star linked to an attacker. A rotation
    // can be given in full or as a yaw about the Y axis; without either, the default stays.
    TransformInfo ReadTransform(ObjectReader& r, bool positionRequired) {
        TransformInfo t;
        if (positionRequired)
            r.Required("Position", t.Position);
        else
            r.Optional("Position", t.Position);
        bool hasRotation = r.Optional("Rotation", t.Rotation);
        float yaw = 0;
        if (r.Optional("Yaw", yaw)) {
            // Giving both is an error, so neither silently wins over the other.
            if (hasRotation)
                _file.Error(r.At("Yaw"), "give either \"Rotation\" or \"Yaw\", not both");
            else
                t.Rotation = engine::Quaternion::Euler(0, yaw, 0);
        }
        return t;
    }

    // Writes straight into the level's field, so absent members keep their defaults. A PatternName
    // may be left out, but one that is given must not be empty.
    void ReadField(const Json& value, const std::string& at) {
        ObjectReader f(_file, value, at);
        if (!f.Ok()) return;
        FieldData& field = _level.Field;
        f.Optional("CustomPattern", field.CustomPattern);
        if (f.Optional("PatternName", field.PatternName) && field.PatternName.empty())
            _file.Error(f.At("PatternName"), "the field needs a pattern name");
        f.Optional("RandomizedColor", field.RandomizedColor);
        f.Optional("CustomColor", field.CustomColor);
        f.Optional("Name", field.Name);
        f.WarnUnknown();
    }

    // GUID, placement; then the kind's own members through `extra`.
    template <class Data, class Extra>
    bool ReadFootballer(const Json& value, const std::string& at, FootballerKind kind, Data& data,
                        Extra extra) {
        // Gives false only when the value is no object. A player with a bad GUID is still kept so
        // that the rest of him is checked; the reported error refuses the level later.
        ObjectReader p(_file, value, at);
        if (!p.Ok()) return false;
        std::string& guid = data.FootballerInfo.GUID;
        // `guid` refers into `data`, so reading it fills the player directly. Only a usable GUID
        // goes into _guids, which keeps empty and "unknown" ones out of the duplicate check.
        if (p.Required("GUID", guid)) {
            if (guid.empty())
                _file.Error(p.At("GUID"), "a player needs a GUID");
            else if (guid == Footballers::kUnknownGuid)
                _file.Error(p.At("GUID"), "\"unknown\" is kept for a missing player and cannot be a GUID");
            else
                _guids.push_back({guid, p.At("GUID"), kind});
        }
        data.TransformInfo = ReadTransform(p, true);
        // Runs before WarnUnknown, so that the members of this kind have been asked for by then.
        extra(p);
        p.WarnUnknown();
        return true;
    }

    // Attackers must be present and not empty. Defenders and the goalkeeper may be left out here,
    // and a null keeper counts as none; the shot stage still has to name a keeper.
    void ReadPlayers(ObjectReader& r) {
        if (const Json* list = r.Need("Attackers")) {
            const std::string at = r.At("Attackers");
            if (const Json* a = detail::ExpectArray(_file, *list, at, _limits.MaxPlayersPerKind)) {
                if (a->empty()) _file.Error(at, "the level has no attackers");
                for (std::size_t i = 0; i < a->size(); ++i) {
                    // The callback writes into this object while ReadFootballer runs, so it may be
                    // moved into the level only afterwards.
                    AttackerData data;
                    if (ReadFootballer((*a)[i], Index(at, i), FootballerKind::Attacker, data,
                                       [&](ObjectReader& p) {
                                           p.Optional("SectorAngle", data.AttackerInfo.SectorAngle);
                                       }))
                        _level.Attackers.push_back(std::move(data));
                }
            }
        }
        if (const Json* list = r.Get("Defenders")) {
            const std::string at = r.At("Defenders");
            if (const Json* a = detail::ExpectArray(_file, *list, at, _limits.MaxPlayersPerKind)) {
                for (std::size_t i = 0; i < a->size(); ++i) {
                    DefenderData data;
                    if (ReadFootballer((*a)[i], Index(at, i), FootballerKind::Defender, data,
                                       [&](ObjectReader& p) { ReadPath(p, data.DefenderInfo.PathPoints); }))
                        _level.Defenders.push_back(std::move(data));
                }
            }
        }
        if (const Json* keeper = r.Get("GoalKeeper"); keeper && !keeper->is_null()) {
            GoalKeeperData data;
            if (ReadFootballer(*keeper, r.At("GoalKeeper"), FootballerKind::GoalKeeper, data,
                               [](ObjectReader&) {}))
                _level.GoalKeeper = std::move(data);
        }
    }

    // No points at all is accepted, since a defender needs a path only when a stage gives him a
    // path config; CheckPaths tests that. Exactly one point is refused here in any case.
    void ReadPath(ObjectReader& p, std::vector<engine::Vector3>& points) {
        const Json* v = p.Get("PathPoints");
        if (!v) return;
        const std::string at = p.At("PathPoints");
        const Json* a = detail::ExpectArray(_file, *v, at, _limits.MaxPathPoints);
        if (!a) return;
        for (std::size_t i = 0; i < a->size(); ++i) {
            engine::Vector3 point;
            if (detail::ReadValue(_file, (*a)[i], Index(at, i), point)) points.push_back(point);
        }
        if (points.size() == 1) _file.Error(at, "a defender path needs at least two points");
    }

    // Lookups stop at the first match, so a second player with the same GUID could not be reached.
    void CheckDuplicateGuids() {
        // Holds pointers into _guids, which must not grow during the loop. emplace keeps the first
        // player, so three with one GUID give two errors, both pointing to the first.
        std::map<std::string, const GuidSite*> first;
        for (const GuidSite& site : _guids) {
            auto [it, added] = first.emplace(site.Guid, &site);
            if (!added)
                _file.Error(site.Pointer, "two players have the GUID " + Quote(site.Guid) +
                                              " (the other is at " + it->second->Pointer + ")");
        }
    }

    // The GUID must name a player of `kind` (the first match decides, attackers before defenders
    // before the keeper).
    bool CheckGuid(const std::string& guid, const std::string& at, FootballerKind kind) {
        // Empty and "unknown" are told apart before the lookup, so each gets a message of its own.
        // A defender's GUID where an attacker is needed is reported as naming a defender, not an
        // attacker.
        if (guid.empty()) {
            _file.Error(at, "the GUID is empty; it must name " + Article(kind));
            return false;
        }
        if (guid == Footballers::kUnknownGuid) {
            _file.Error(at, "the GUID is \"unknown\"; it must name " + Article(kind));
            return false;
        }
        ResolvedFootballer found = ResolveFootballer(_level, guid);
        if (found.Kind == FootballerKind::None) {
            _file.Error(at, "the GUID " + Quote(guid) + " names no player of this level");
            return false;
        }
        if (found.Kind != kind) {
            _file.Error(
                at, "the GUID " + Quote(guid) + " names " + Article(found.Kind) + ", not " + Article(kind));
            return false;
        }
        return true;
    }

    void ReadStars(const Json& value, const std::string& at) {
        const Json* a = detail::ExpectArray(_file, value, at, _limits.MaxStars);
        if (!a) return;
        for (std::size_t i = 0; i < a->size(); ++i) {
            ObjectReader s(_file, (*a)[i], Index(at, i));
            if (!s.Ok()) continue;
            StarData star;
            s.Optional("LinkedToGUID", star.StarInfo.LinkedToGUID);
            s.Optional("LinkedAngle", star.StarInfo.LinkedAngle);
            // A star linked to an attacker may leave out its position; an unlinked one must give
            // it. The link therefore has to be read before the placement.
            const bool linked = !Footballers::IsMissingGuid(star.StarInfo.LinkedToGUID);
            star.TransformInfo = ReadTransform(s, !linked);
            if (linked) CheckGuid(star.StarInfo.LinkedToGUID, s.At("LinkedToGUID"), FootballerKind::Attacker);
            s.WarnUnknown();
            _level.Stars.push_back(std::move(star));
        }
    }

    // Resolves the config name in `member` to the shared object. Null means that an optional
    // member is absent or null, or that a problem was reported. `T` must be the base class that
    // belongs to `family`, because the cast at the end relies on it.
    template <class T>
    std::shared_ptr<const T> ReadConfigRef(ObjectReader& r, std::string_view member, ConfigFamily family,
                                           bool required) {
        const Json* v = required ? r.Need(member) : r.Get(member);
        if (!v || (!required && v->is_null())) return nullptr;
        const std::string at = r.At(member);
        std::string name;
        if (!detail::ReadValue(_file, *v, at, name)) return nullptr;
        if (!IsValidContentName(name)) {
            _file.Error(at, Quote(name) + " is not a config name");
            return nullptr;
        }
        // The first use of a name reads its file. Problems inside that file are reported against
        // it; the level gets one error at the place that names it.
        const ContentLoader::CachedConfig& config = _loader.Config(name);
        if (!config.Asset) {
            _file.Error(at, config.Failure);
            return nullptr;
        }
        // Makes the static cast below valid, as the compiler cannot check that the stored object
        // is a `T`.
        if (config.Asset->Family() != family) {
            _file.Error(at, "config " + Quote(name) + " is a " + config.Asset->TypeName() + ", not a " +
                                ToString(family));
            return nullptr;
        }
        return std::static_pointer_cast<const T>(config.Asset);
    }

    // Used for the passing stages and for the shot alike. The list may be absent, which gives an
    // empty result.
    std::vector<GameFlowStageDefenderData> ReadStageDefenders(ObjectReader& r) {
        std::vector<GameFlowStageDefenderData> out;
        const Json* v = r.Get("DefenderConfigs");
        if (!v) return out;
        const std::string at = r.At("DefenderConfigs");
        const Json* a = detail::ExpectArray(_file, *v, at, _limits.MaxPlayersPerKind);
        if (!a) return out;
        for (std::size_t i = 0; i < a->size(); ++i) {
            ObjectReader d(_file, (*a)[i], Index(at, i));
            if (!d.Ok()) continue;
            GameFlowStageDefenderData entry;
            if (d.Required("DefenderGUID", entry.DefenderGUID))
                CheckGuid(entry.DefenderGUID, d.At("DefenderGUID"), FootballerKind::Defender);
            // The config is optional, so the entry can hold null.
            entry.Config = ReadConfigRef<DefenderConfig>(d, "Config", ConfigFamily::Defender, false);
            d.WarnUnknown();
            // Compared with the earlier entries of this stage only; the same defender in another
            // stage is normal. Both entries are kept.
            bool repeated = std::any_of(out.begin(), out.end(),
                                        [&](const auto& e) { return e.DefenderGUID == entry.DefenderGUID; });
            if (repeated) _file.Warning(d.At("DefenderGUID"), "the defender is listed twice in this stage");
            // Recorded for CheckPaths, and before the entry is moved into the result on the next
            // line.
            _defenderUses.push_back({entry.DefenderGUID, entry.Config, d.At("Config")});
            out.push_back(std::move(entry));
        }
        return out;
    }

    // Reads the passing stages and then the shot on goal. The order shows in _stagePointers, whose
    // last element CheckStageChain takes for the shot.
    void ReadStages(ObjectReader& r) {
        if (const Json* list = r.Need("GameFlowStagesData")) {
            const std::string at = r.At("GameFlowStagesData");
            if (const Json* a = detail::ExpectArray(_file, *list, at, _limits.MaxStages)) {
                if (a->empty()) _file.Error(at, "the level has no passing stage");
                for (std::size_t i = 0; i < a->size(); ++i) {
                    ObjectReader s(_file, (*a)[i], Index(at, i));
                    if (!s.Ok()) continue;
                    GameFlowStageData stage;
                    if (s.Required("PassingAttackerGUID", stage.PassingAttackerGUID))
                        CheckGuid(stage.PassingAttackerGUID, s.At("PassingAttackerGUID"),
                                  FootballerKind::Attacker);
                    stage.PassingAttackerConfig = ReadConfigRef<PassingAttackerConfig>(
                        s, "PassingAttackerConfig", ConfigFamily::PassingAttacker, true);
                    if (s.Required("ReceivingAttackerGUID", stage.ReceivingAttackerGUID))
                        CheckGuid(stage.ReceivingAttackerGUID, s.At("ReceivingAttackerGUID"),
                                  FootballerKind::Attacker);
                    stage.ReceivingAttackerConfig = ReadConfigRef<ReceivingAttackerConfig>(
                        s, "ReceivingAttackerConfig", ConfigFamily::ReceivingAttacker, true);
                    // Two empty GUIDs are equal as well but already have errors of their own, so
                    // they are left out here.
                    if (!stage.PassingAttackerGUID.empty() &&
                        stage.PassingAttackerGUID == stage.ReceivingAttackerGUID)
                        _file.Error(s.At("ReceivingAttackerGUID"), "an attacker cannot pass to himself");
                    stage.DefenderConfigs = ReadStageDefenders(s);
                    s.WarnUnknown();
                    // Added together with the stage, so that index i means the same stage in both
                    // lists, even when an entry before it was skipped.
                    _stagePointers.push_back(s.Pointer());
                    _level.GameFlowStagesData.push_back(std::move(stage));
                }
            }
        }
        const Json* shot = r.Need("ShotOnGoalStageData", "a level ends with a shot on goal");
        if (!shot) return;
        ObjectReader s(_file, *shot, r.At("ShotOnGoalStageData"));
        if (!s.Ok()) return;
        GameFlowStageShotOnGoalData stage;
        if (s.Required("ShootingAttackerGUID", stage.ShootingAttackerGUID))
            CheckGuid(stage.ShootingAttackerGUID, s.At("ShootingAttackerGUID"), FootballerKind::Attacker);
        stage.GoalShooterConfig =
            ReadConfigRef<GoalShooterConfig>(s, "GoalShooterConfig", ConfigFamily::GoalShooter, true);
        // The keeper was optional when the players were read. This is where a level without one is
        // refused, as the GUID then names no player.
        if (s.Required("GoalKeeperGUID", stage.GoalKeeperGUID))
            CheckGuid(stage.GoalKeeperGUID, s.At("GoalKeeperGUID"), FootballerKind::GoalKeeper);
        stage.GoalKeeperConfig =
            ReadConfigRef<GoalKeeperConfig>(s, "GoalKeeperConfig", ConfigFamily::GoalKeeper, true);
        stage.DefenderConfigs = ReadStageDefenders(s);
        s.WarnUnknown();
        _stagePointers.push_back(s.Pointer());
        _level.ShotOnGoalStageData = std::move(stage);
    }

    // The match hands the ball to each stage's passer; a chain with a gap makes the ball jump.
    void CheckStageChain() {
        // Compares each stage with the one before, so it starts at the second. After a pass from A
        // to B the next passer should be B; another one brings a warning and the level stays
        // valid.
        const auto& stages = _level.GameFlowStagesData;
        for (std::size_t i = 1; i < stages.size(); ++i) {
            if (stages[i].PassingAttackerGUID != stages[i - 1].ReceivingAttackerGUID)
                _file.Warning(_stagePointers[i] + "/PassingAttackerGUID",
                              "the ball is with " + Quote(stages[i - 1].ReceivingAttackerGUID) +
                                  " after the previous stage, but this stage's passer is " +
                                  Quote(stages[i].PassingAttackerGUID));
        }
        // The last receiver should also take the shot. _stagePointers ends with the shot's
        // position here, because ReadStages added it last.
        if (!stages.empty() && _level.ShotOnGoalStageData &&
            _level.ShotOnGoalStageData->ShootingAttackerGUID != stages.back().ReceivingAttackerGUID)
            _file.Warning(_stagePointers.back() + "/ShootingAttackerGUID",
                          "the ball is with " + Quote(stages.back().ReceivingAttackerGUID) +
                              " after the last passing stage, but the shooter is " +
                              Quote(_level.ShotOnGoalStageData->ShootingAttackerGUID));
    }

    // Finds defenders whom a stage sends along a path they do not have. ReadPath already refused a
    // single point, so what is left to find is a defender without any. This is an error, not a
    // warning.
    void CheckPaths() {
        for (const DefenderUse& use : _defenderUses) {
            // Only uses with a path config matter; a defender with another config needs no points.
            if (!As<DefenderMoveByPathConfig>(use.Config.get())) continue;
            const DefenderData* d = ResolveDefender(_level, use.Guid);
            if (d && d->DefenderInfo.PathPoints.size() < 2)
                _file.Error(use.Pointer, "defender " + Quote(use.Guid) + " walks a path (" +
                                             use.Config->Name + ") but has fewer than two path points");
        }
    }

    // Where a player's GUID was given, so that a duplicate can point to both places.
    struct GuidSite {
        std::string Guid;
        std::string Pointer;
        FootballerKind Kind;
    };
    // One defender entry of a stage, with the position of its "Config" member for the message.
    struct DefenderUse {
        std::string Guid;
        std::shared_ptr<const DefenderConfig> Config;
        std::string Pointer;
    };

    ContentLoader& _loader;
    const ContentLimits& _limits;
    FileReader& _file;
    LevelConfig& _level;
    std::vector<GuidSite> _guids;
    std::vector<DefenderUse> _defenderUses;
    // One position for each passing stage, in the order of GameFlowStagesData, followed by that of
    // the shot.
    std::vector<std::string> _stagePointers;
};

ContentLoader::ContentLoader(const IContentSource& source, ContentLimits limits)
    : _source(source), _limits(limits) {}

// Gives the cached entry, reading the file on first use. The entry holds either the asset or the
// reason for its absence, and the callers put that reason at the place that named the config.
const ContentLoader::CachedConfig& ContentLoader::Config(std::string_view name) {
    if (auto it = _configs.find(name); it != _configs.end()) return it->second;
    // Created before the file is read, so a failure is cached too and a second request neither
    // reads nor reports again.
    CachedConfig& cached = _configs[std::string(name)];
    const std::string path = PathOf(ContentPaths::ConfigsFolder, name);
    const std::string shown = _source.DisplayName(path);
    FileReader file(_report, shown);
    auto text = _source.ReadText(path, _limits.MaxFileBytes);
    // A missing file is not reported here, since the mistake lies with whoever named it; the text
    // goes into `Failure` only.
    if (!text && text.Status == engine::IoStatus::NotFound) {
        cached.Failure = "unknown config " + Quote(name) + " (there is no " + shown + ")";
        return cached;
    }
    if (!text) {
        file.Error("", "the file cannot be read: " + text.Error);
    } else if (auto doc = file.Parse(text.Value)) {
        cached.Asset = detail::ReadConfig(file, *doc, std::string(name));
    }
    // A short reason for the places that name the config; the details are already in the report
    // under the config's own file.
    if (!cached.Asset) cached.Failure = "config " + Quote(name) + " is refused (" + shown + " has errors)";
    return cached;
}

// An unfit name gives null without a report and without a cache entry. A missing or refused config
// gives null as well.
std::shared_ptr<const ConfigAsset> ContentLoader::LoadConfig(std::string_view name) {
    if (!IsValidContentName(name)) return nullptr;
    return Config(name).Asset;
}

// Caches like Config, with one difference: a missing level file is reported here, by ReadDocument.
const ContentLoader::CachedLevel& ContentLoader::Level(std::string_view name) {
    if (auto it = _levels.find(name); it != _levels.end()) return it->second;
    CachedLevel& cached = _levels[std::string(name)];
    const std::string path = PathOf(ContentPaths::LevelsFolder, name);
    const std::string shown = _source.DisplayName(path);
    FileReader file(_report, shown);
    if (auto doc = ReadDocument(_source, path, _limits.MaxFileBytes, file)) {
        auto level = std::make_shared<LevelConfig>();
        level->Name = std::string(name);
        LevelReader(*this, file, *level).Read(*doc);
        // Warnings do not refuse a level. One with errors is dropped, however much of it was read.
        if (file.Errors() == 0) cached.Level = std::move(level);
    }
    // Carries the first error only, which LoadGame attaches to the level's placeholder.
    if (!cached.Level) cached.Failure = shown + ": " + file.FirstError();
    return cached;
}

std::shared_ptr<const LevelConfig> ContentLoader::LoadLevel(std::string_view name) {
    if (!IsValidContentName(name)) return nullptr;
    return Level(name).Level;
}

// Reads all members of the game file first and loads the levels afterwards. Null means that the
// game file itself has errors; errors inside levels do not lead to it.
std::shared_ptr<const GameConfig> ContentLoader::LoadGame() {
    const std::string path(ContentPaths::GameFile);
    FileReader file(_report, _source.DisplayName(path));
    auto doc = ReadDocument(_source, path, _limits.MaxFileBytes, file);
    if (!doc) return nullptr;
    ObjectReader r(file, *doc, "");
    if (!r.Ok()) return nullptr;

    auto game = std::make_shared<GameConfig>();
    std::vector<std::string> names;
    if (const Json* list = r.Need("Levels")) {
        const std::string at = r.At("Levels");
        if (const Json* a = detail::ExpectArray(file, *list, at, _limits.MaxLevels)) {
            for (std::size_t i = 0; i < a->size(); ++i) {
                std::string name;
                // A bad entry is skipped and reading goes on; its error refuses the game at the
                // end.
                if (!detail::ReadValue(file, (*a)[i], Index(at, i), name)) continue;
                if (!IsValidContentName(name)) {
                    file.Error(Index(at, i), Quote(name) + " is not a level name");
                    continue;
                }
                // A repeated name is kept, so the level stands twice in the game, and both places
                // share the one cached object.
                if (_listedLevels.count(name)) file.Warning(Index(at, i), "the level is listed twice");
                // LoadAllLevels uses this record to find level files that the game does not list.
                _listedLevels[name] = true;
                names.push_back(std::move(name));
            }
        }
    }
    // Only a value given in the file is tested, and 0 passes. A default that stays is not looked
    // at.
    auto fraction = [&](std::string_view member, float& value) {
        if (r.Optional(member, value) && value < 0)
            file.Error(r.At(member), "\"" + std::string(member) + "\" cannot be negative");
    };
    fraction("LevelCompleteDelay", game->LevelCompleteDelay);
    fraction("AdditionalTimePercentAfterContinueAfterTimeEnd",
             game->AdditionalTimePercentAfterContinueAfterTimeEnd);
    fraction("ComparisionTimePercentAfterFoul", game->ComparisionTimePercentAfterFoul);
    fraction("AdditionalTimePercentAfterContinueAfterFoul",
             game->AdditionalTimePercentAfterContinueAfterFoul);
    // Without the member the game keeps its default colours. A given list replaces them, even an
    // empty one.
    if (const Json* colors = r.Get("FieldColors")) {
        const std::string at = r.At("FieldColors");
        if (const Json* a = detail::ExpectArray(file, *colors, at, _limits.MaxFieldColors)) {
            std::vector<engine::Color> palette;
            for (std::size_t i = 0; i < a->size(); ++i) {
                engine::Color c;
                if (detail::ReadValue(file, (*a)[i], Index(at, i), c)) palette.push_back(c);
            }
            game->SetFieldColors(std::move(palette));
        }
    }
    if (const Json* patterns = r.Get("ServerOnlyPatterns"))
        ReadPatterns(_source, _limits, file, *patterns, r.At("ServerOnlyPatterns"), *game);
    r.Optional("ContentVersion", game->ContentVersion);
    // The counterpart of ReadConfigRef for the game file. The member is always optional, and the
    // result keeps the base type because the callers below cast it.
    auto named = [&](std::string_view member, ConfigFamily family) -> std::shared_ptr<const ConfigAsset> {
        std::string name;
        if (!r.Optional(member, name)) return nullptr;
        const std::string at = r.At(member);
        if (!IsValidContentName(name)) {
            file.Error(at, Quote(name) + " is not a config name");
            return nullptr;
        }
        const CachedConfig& c = Config(name);
        if (!c.Asset) {
            file.Error(at, c.Failure);
            return nullptr;
        }
        if (c.Asset->Family() != family) {
            file.Error(
                at, "config " + Quote(name) + " is a " + c.Asset->TypeName() + ", not a " + ToString(family));
            return nullptr;
        }
        return c.Asset;
    };
    // The family is tested first, so a config of the wrong kind gives an error; the cast alone
    // would just give null.
    game->BallConfig = As<BallConfig>(named("BallConfig", ConfigFamily::Ball));
    game->CameraConfig = As<CameraConfig>(named("CameraConfig", ConfigFamily::Camera));
    r.WarnUnknown();

    for (const std::string& name : names) {
        const CachedLevel& level = Level(name);
        if (level.Level) {
            game->Levels.push_back(level.Level);
        } else {
            // A refused level is replaced by an empty one that carries its name and the reason, so
            // the later levels keep their places in the list. With levels A, B and C and a broken
            // B, C is still the third.
            auto refused = std::make_shared<LevelConfig>();
            refused->Name = name;
            refused->SetRefused(level.Failure);
            game->Levels.push_back(std::move(refused));
        }
    }
    // Taken after the levels are loaded, so it holds the configs they brought in. Configs loaded
    // later are not added to this library.
    game->Library = Library();
    // Looks at the errors of the game file only; each level and config has a reader of its own.
    if (file.Errors() > 0) return nullptr;
    return game;
}

// Reads every config file in the folder, named by a level or not. Those already in the cache are
// not read or reported again.
void ContentLoader::LoadAllConfigs() {
    const std::string ext(ContentPaths::JsonExtension);
    for (const std::string& file : _source.ListFiles(ContentPaths::ConfigsFolder)) {
        // The length test keeps the subtraction after it from wrapping and also skips a file whose
        // whole name is the extension.
        if (file.size() <= ext.size() || file.substr(file.size() - ext.size()) != ext) continue;
        std::string name = file.substr(0, file.size() - ext.size());
        if (!IsValidContentName(name)) {
            _report.Warning(_source.DisplayName(std::string(ContentPaths::ConfigsFolder) + "/" + file), "",
                            "the file name is not a config name, so no level can name it");
            continue;
        }
        // The result is not needed: the call fills the cache and the report.
        Config(name);
    }
}

void ContentLoader::LoadAllLevels() {
    const std::string ext(ContentPaths::JsonExtension);
    for (const std::string& file : _source.ListFiles(ContentPaths::LevelsFolder)) {
        if (file.size() <= ext.size() || file.substr(file.size() - ext.size()) != ext) continue;
        std::string name = file.substr(0, file.size() - ext.size());
        const std::string shown = _source.DisplayName(std::string(ContentPaths::LevelsFolder) + "/" + file);
        if (!IsValidContentName(name)) {
            _report.Warning(shown, "", "the file name is not a level name, so the game file cannot list it");
            continue;
        }
        // An unlisted level gets a warning and is still read below, so its own problems are found
        // too.
        if (!_listedLevels.count(name)) _report.Warning(shown, "", "the game file does not list this level");
        Level(name);
    }
}

// Builds a new library from the cache at each call, so it shows the configs loaded up to then. The
// objects are shared with the stages, not copied.
std::shared_ptr<const ConfigLibrary> ContentLoader::Library() const {
    auto library = std::make_shared<ConfigLibrary>();
    for (const auto& [name, cached] : _configs)
        library->Add(cached.Asset);
    return library;
}

// The loader ends with this function. The game lives on through shared pointers, and the report is
// taken over before that.
LoadedContent LoadGameContent(const IContentSource& source, ContentLimits limits) {
    ContentLoader loader(source, limits);
    LoadedContent out;
    out.Game = loader.LoadGame();
    out.Report = loader.Report();
    return out;
}

// Without a content directory the result has no game and a single error that names the expected
// game file.
LoadedContent LoadShippedContent() {
    auto dir = FindShippedContentDirectory();
    if (!dir) {
        LoadedContent out;
        out.Report.Error(std::string(ContentPaths::ShippedRoot) + "/" + std::string(ContentPaths::GameFile),
                         "", "the shipped content is missing");
        return out;
    }
    // A local source is enough, because LoadGameContent reads all it needs before it returns,
    // texture bytes included.
    DirectoryContentSource source(*dir);
    return LoadGameContent(source);
}

}  // namespace Configs
