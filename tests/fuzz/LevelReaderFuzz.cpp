// libFuzzer target: arbitrary bytes read as a level file, the way the catalogue reads one.
// A text the checker accepts must also read as a level that writes back to an equal level;
// anything else must end in the checker's messages. Nothing may crash, hang or trip a sanitizer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Assets/Scripts/Data.h"
#include "Assets/Scripts/LevelValidation.h"

namespace {
constexpr int kTraySlots = 3;
constexpr int kStyleColors = 8;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "level reader fuzz: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto errors = CheckLevelText("fuzz.json", text, kTraySlots, kStyleColors);
    if (!errors.empty()) {
        for (const auto& e : errors)
            if (e.empty()) Fail("an error without a message");
        return 0;
    }
    LevelData level;
    try {
        level = ReadLevelJson(text);
    } catch (const LevelFormatError&) {
        Fail("the checker accepted a text the reader refuses");
    }
    if (!ValidateLevel(level, kTraySlots, kStyleColors).empty()) Fail("the checker accepted a level that breaks a rule");
    const LevelData again = ReadLevelJson(WriteLevelJson(level));
    if (!again.SameAs(level)) Fail("a valid level does not read back equal after writing");
    return 0;
}
