#include "localization/Locale.h"

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "localization/CultureManager.h"
#include "localization/LocalizationLoader.h"

namespace Localization {

namespace {

std::string WithoutControls(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
    return out;
}

struct LocaleBinding {
    engine::Ref<engine::Text> Text;
    engine::ScopedConnection Subscription;
    // Which binding of the label a culture-change handler belongs to: a handler of a replaced
    // binding can still be reached by a delivery already under way, and must then do nothing.
    uint64_t Generation = 0;
};

struct BindingState {
    std::unordered_map<uint64_t, LocaleBinding> bindings;
    std::vector<uint64_t> bindingsBuffer;
    engine::ScopedConnection sceneChanged;
    uint64_t nextGeneration = 0;
    std::size_t purgeAt = 64;
};

BindingState& B() {
    BindingState& b = engine::Runtime::Current().State<BindingState>();
    if (!b.sceneChanged.connected())
        b.sceneChanged = engine::SceneManager::activeSceneChanged().Add(
            [](engine::Scene*) { Locale::RemoveDeadBindings(); });
    return b;
}

std::string FormatArgs(std::string_view format, std::span<const std::string_view> list) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t j = i + 1;
            size_t n = 0;
            bool digits = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i < 4) {
                n = n * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && j < format.size() && format[j] == '}' && n < list.size()) {
                out.append(list[n]);
                i = j;
                continue;
            }
        }
        out.push_back(format[i]);
    }
    return out;
}

// Sets the label now and on every culture change, through one binding per label.
void BindWith(engine::Text* text, std::function<std::string()> make) {
    if (!engine::IsAlive(text)) return;
    BindingState& b = B();
    if (b.bindings.size() >= b.purgeAt) {
        Locale::RemoveDeadBindings();
        b.purgeAt = std::max<std::size_t>(64, b.bindings.size() * 2);
    }
    const uint64_t id = text->InstanceId();
    LocaleBinding& binding = b.bindings[id];
    binding.Subscription.Disconnect();
    binding.Text = text;
    binding.Generation = ++b.nextGeneration;
    text->SetText(make());
    const uint64_t generation = binding.Generation;
    binding.Subscription = Localization::CultureManager::CultureChanged().Add(
        [id, generation, make = std::move(make)](const std::string&) {
            BindingState& state = B();
            auto it = state.bindings.find(id);
            if (it == state.bindings.end() || it->second.Generation != generation) return;
            if (engine::Text* label = it->second.Text.get()) label->SetText(make());
        });
}

}  // namespace

std::string Locale::GetLocal(std::string_view key, bool checkIfEmpty) {
    return GetValue(key, checkIfEmpty);
}

std::string Locale::GetValue(std::string_view key, bool) {
    if (key.empty()) return {};
    const Table& table = LocalizationLoader::Localization();
    auto it = table.find(std::string(key));
    if (it == table.end()) return {};
    return WithoutControls(it->second);
}

bool Locale::ContainsKey(std::string_view key) {
    return LocalizationLoader::Localization().count(std::string(key)) != 0;
}

std::string Locale::ParsedValue(std::string_view key, char keySeparator, bool) {
    std::string out;
    size_t p = 0;
    while (p <= key.size()) {
        size_t q = key.find(keySeparator, p);
        if (q == std::string_view::npos) q = key.size();
        std::string_view piece = key.substr(p, q - p);
        p = q + 1;
        if (piece.empty() || piece.find('*') != std::string_view::npos) continue;
        if (piece.find('$') != std::string_view::npos) {
            for (char c : piece)
                if (c != '$') out.push_back(c);
            continue;
        }
        out += GetValue(piece);
    }
    return out;
}

void Locale::ReloadResources() {
    LocalizationLoader::ReloadResources();
}

void Locale::UseTable(Table table) {
    Table& current = LocalizationLoader::Localization();
    current = std::move(table);
}

void Locale::Bind(engine::Text* text, std::string_view key) {
    BindWith(text, [key = std::string(key)] { return GetValue(key); });
}

void Locale::BindFormat(engine::Text* text, std::string_view key, bool localizeParams,
                        std::vector<std::string> formatParams) {
    BindWith(text, [key = std::string(key), localizeParams, params = std::move(formatParams)] {
        if (!localizeParams) return Format(GetValue(key), params);
        std::vector<std::string> localized;
        localized.reserve(params.size());
        for (const std::string& p : params)
            localized.push_back(GetValue(p));
        return Format(GetValue(key), localized);
    });
}

void Locale::BindMultikey(engine::Text* text, std::string_view key, char keySeparator, bool) {
    BindWith(text, [key = std::string(key), keySeparator] { return ParsedValue(key, keySeparator); });
}

void Locale::Unbind(engine::Text* text) {
    if (!text) return;
    B().bindings.erase(text->InstanceId());
}

bool Locale::IsBound(const engine::Text* text) {
    return text && B().bindings.count(text->InstanceId()) != 0;
}

std::size_t Locale::BindingCount() {
    return B().bindings.size();
}

void Locale::RemoveDeadBindings() {
    BindingState& b = engine::Runtime::Current().State<BindingState>();
    b.bindingsBuffer.clear();
    for (const auto& [id, binding] : b.bindings)
        if (!binding.Text) b.bindingsBuffer.push_back(id);
    for (uint64_t id : b.bindingsBuffer)
        b.bindings.erase(id);
}

std::string Locale::Number(long long value) {
    std::string digits = std::to_string(value);
    const std::string separator = GetValue("numberGroupSeparator");
    if (separator.empty()) return digits;
    const size_t start = (value < 0) ? 1 : 0;
    std::string out = digits.substr(0, start);
    const size_t n = digits.size() - start;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out.push_back(digits[start + i]);
    }
    return out;
}

std::string Locale::Format(std::string_view format, const std::vector<std::string>& args) {
    std::vector<std::string_view> list(args.begin(), args.end());
    return FormatArgs(format, list);
}

std::string Locale::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    return FormatArgs(format, std::span<const std::string_view>(args.begin(), args.size()));
}

namespace LocaleExt {

bool HasIgnoreString(std::string_view s, const std::vector<std::string>& ignore) {
    for (const std::string& i : ignore)
        if (s.find(i) != std::string_view::npos) return true;
    return false;
}

std::string RemoveSymbols(std::string_view s, const std::vector<std::string>& symbols) {
    std::string out(s);
    for (const std::string& sym : symbols) {
        if (sym.empty()) continue;
        for (size_t at = out.find(sym); at != std::string::npos; at = out.find(sym, at))
            out.erase(at, sym.size());
    }
    return out;
}

}  // namespace LocaleExt

}  // namespace Localization
