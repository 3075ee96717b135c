#pragma once
// pitchdash-levels: checks, summarizes and packs content folders.
//   validate [DIR]            every problem of the content in DIR (default: the shipped content)
//   stats [DIR]               one line per level: stages, rings, defenders, keeper, stars, time
//   pack DIR OUT [--content-version V]   a bundle of DIR, refused when DIR has an error
// Exit codes: 0 fine (warnings allowed), 1 the content has errors or the bundle cannot be written,
// 2 a usage error.
#include <iosfwd>
#include <string>
#include <vector>

namespace Tools {

int RunLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Tools
