#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
// clang-format off
// The stored text (malloc'ed, for the caller to free), or null when there is none or storage is
// refused (a private window may throw on any access).
EM_JS(char*, cakedock_storage_get, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        var size = lengthBytesUTF8(value) + 1;
        var out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// 1 when the entry now holds the text; 0 when storage refused it (the old entry stays as it was).
EM_JS(int, cakedock_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

bool ReadWhole(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return !in.bad();
}
}  // namespace

void WebStorage::Restore(const fs::path& folder) {
    file = folder / "settings.json";
    std::error_code ec;
    fs::create_directories(folder, ec);
    char* value = cakedock_storage_get(kKey);
    if (value == nullptr) return;
    stored = value;
    std::free(value);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << stored;
    // Settings reads and checks it (a damaged entry is set aside there, as a damaged file is).
}

void WebStorage::Sync() {
    if (file.empty()) return;
    // Settings replaces the file whole, so a save shows in its time or size.
    std::error_code ec;
    const auto time = fs::last_write_time(file, ec);
    if (ec) return;
    const auto size = fs::file_size(file, ec);
    if (ec || (time == seenTime && size == seenSize)) return;
    seenTime = time;
    seenSize = size;
    std::string text;
    if (!ReadWhole(file, text) || text == stored) return;
    if (cakedock_storage_set(kKey, text.c_str()) != 0) {
        stored = std::move(text);
        return;
    }
    if (warned) return;
    warned = true;
    Log::Warning("the browser refused to store the settings; progress is kept for this visit only");
}
