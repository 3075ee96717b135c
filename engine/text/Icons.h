#pragma once
// Icon characters of the icon font (Font Awesome 4.7), as UTF-8. Every font falls back on it, so
// these can be mixed into any text.
namespace engine::Icons {

inline constexpr const char* Star = "\uf005";
inline constexpr const char* StarEmpty = "\uf006";
inline constexpr const char* Lock = "\uf023";
inline constexpr const char* Gear = "\uf013";
inline constexpr const char* Trophy = "\uf091";
inline constexpr const char* Coins = "\uf0d6";  // money
inline constexpr const char* Play = "\uf04b";
inline constexpr const char* Pause = "\uf04c";
inline constexpr const char* Home = "\uf015";
inline constexpr const char* Retry = "\uf01e";  // repeat
inline constexpr const char* SoundOn = "\uf028";
inline constexpr const char* SoundOff = "\uf026";
inline constexpr const char* Heart = "\uf004";
inline constexpr const char* Clock = "\uf017";
inline constexpr const char* Close = "\uf00d";
inline constexpr const char* Check = "\uf00c";
inline constexpr const char* Share = "\uf1e0";
inline constexpr const char* Mobile = "\uf10b";  // vibration
inline constexpr const char* Spinner = "\uf110";

// Not an icon: the text star, drawn by the symbol fallback (DejaVu Sans).
inline constexpr const char* TextStar = "\u2605";

}  // namespace engine::Icons
