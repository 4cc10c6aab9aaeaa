#include "platform/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/Log.h"

namespace fs = std::filesystem;

// A page built without threads writes where it is asked to.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define CAKEDOCK_SETTINGS_INLINE 1
#else
#define CAKEDOCK_SETTINGS_INLINE 0
#endif

namespace {

using Json = nlohmann::json;

struct SettingsState {
    fs::path folder;        // empty: memory only
    bool persistent = false;
    std::map<std::string, int> values;
    // Keys whose stored value is not an int, with a short description of what is there; each gives
    // its one warning at the first read.
    std::map<std::string, std::string> unusable;
    bool writeWarned = false;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) about "literal" + std::string.
std::string Quoted(const fs::path& path) {
    std::string text = "\"";
    text += path.string();
    text += '"';
    return text;
}

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// What a warning shows of a value; containers are only named, since printing one walks all of it.
std::string Describe(const Json& value) {
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

bool ToInt(const Json& value, int& out) {
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(value.get<std::uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// How many set-aside files a folder may hold: settings.json.bad, then settings.json.bad.1 and on.
constexpr int kSetAsideNames = 10;

// Moves an unusable file out of the way, so that the next write does not destroy what a player
// might still want to recover, and says so once. An earlier set-aside file is never replaced: the
// file takes the first free name. When it cannot be moved, nothing is written over it this session.
void SetAside(SettingsState& s, const fs::path& file, const std::string& reason) {
    std::string failure = "no free name for it";
    for (int n = 0; n < kSetAsideNames; ++n) {
        const std::string name = n == 0 ? "settings.json.bad" : "settings.json.bad." + std::to_string(n);
        const fs::path bad = file.parent_path() / name;
        std::error_code ec;
        if (fs::symlink_status(bad, ec).type() != fs::file_type::not_found) continue;  // taken, or cannot tell
        fs::rename(file, bad, ec);
        if (!ec) {
            Log::Warning("Settings file " + Quoted(file) + " " + reason + "; set aside as " + name + ", using defaults");
            return;
        }
        failure = ec.message();
        break;
    }
    s.persistent = false;
    Log::Warning("Settings file " + Quoted(file) + " " + reason + "; it could not be set aside (" + failure +
                 "), using defaults; settings are kept in memory only, so that it is not overwritten");
}

void Load(SettingsState& s) {
    const fs::path file = s.folder / "settings.json";
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return;
    if (status.type() == fs::file_type::directory) {
        // Nothing can be renamed over a directory, so no write could succeed: say it once, here.
        s.persistent = false;
        Log::Warning("Settings file " + Quoted(file) + " is a directory; settings are kept in memory only");
        return;
    }
    if (ec) {
        SetAside(s, file, "cannot be examined (" + ec.message() + ")");
        return;
    }
    if (status.type() != fs::file_type::regular) {
        SetAside(s, file, "is not a regular file");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        SetAside(s, file, "cannot be read");
        return;
    }
    // The reader parses without recursion and frees without recursion, so even a hostile nesting
    // depth is safe here; nothing below walks into a nested value.
    const Json root = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        SetAside(s, file, "is not valid JSON");
        return;
    }
    if (!root.is_object()) {
        SetAside(s, file, "holds " + Describe(root) + ", not an object");
        return;
    }
    for (const auto& [key, value] : root.items()) {
        int v = 0;
        if (ToInt(value, v)) {
            s.values[key] = v;
        } else {
            s.unusable[key] = Describe(value);
        }
    }
}

// Writes `text` to `tmp`, puts it on the disk and renames it over `file`: a crash at any point
// leaves either the old file or the new one. Gives the reason of a failure, empty on success.
std::string WriteAtomically(const fs::path& folder, const fs::path& tmp, const fs::path& file,
                            const std::string& text) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + Quoted(tmp) + ": " + ErrnoText();
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string reason = "cannot write " + Quoted(tmp) + ": " + (n < 0 ? ErrnoText() : "no progress");
            ::close(fd);
            return reason;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const std::string reason = "cannot flush " + Quoted(tmp) + ": " + ErrnoText();
        ::close(fd);
        return reason;
    }
    if (::close(fd) != 0) return "cannot close " + Quoted(tmp) + ": " + ErrnoText();
    if (::rename(tmp.c_str(), file.c_str()) != 0) return "cannot rename it over " + Quoted(file) + ": " + ErrnoText();
    // The new name is only durable once the folder's entry is on the disk too. Some file systems
    // refuse to flush a folder; the file itself is already safe, so that is not worth a warning.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// The writes of settings.json, on a thread of their own: a write puts the file and its folder on
// the disk, a millisecond or more (tens on a slow disk), and the frame that stores the progress (the
// end screen's button after a win, which also tears the table down and builds the next level) must
// not wait for it. Each write holds the whole object, so only the newest matters: one asked for
// while another runs replaces any that still waits. The thread starts with Open and ends in Close,
// which waits for the writes first, so nothing is written after Close returns. A failure
// is kept for the main thread, which says it (Log is the main thread's).
class Writer {
public:
    ~Writer() { Stop(); }

    void Post(const fs::path& folder, std::string text) {
#if CAKEDOCK_SETTINGS_INLINE
        Write(Job{folder, std::move(text)});
#else
        {
            std::lock_guard lock(mutex);
            waiting = Job{folder, std::move(text)};
            ++asked;
        }
        Start();
        wake.notify_one();
#endif
    }

    // Starts the thread when it is not running: Open does, so that the frame of the first write
    // does not pay for a thread's start.
    void Start() {
#if !CAKEDOCK_SETTINGS_INLINE
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
#endif
    }

    // Waits until every write asked for so far is done.
    void Wait() {
        std::unique_lock lock(mutex);
        settled.wait(lock, [this] { return done == asked; });
    }

    // Waits for the writes, then ends the thread.
    void Stop() {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
        stopping = false;
    }

    // The reason of the first write that failed since the last call, empty when none did.
    std::string TakeFailure() {
        if (!failed.load(std::memory_order_acquire)) return {};
        std::lock_guard lock(mutex);
        failed.store(false, std::memory_order_relaxed);
        std::string reason = std::move(failure);
        failure.clear();
        return reason;
    }

private:
    struct Job {
        fs::path folder;
        std::string text;
    };

    void Write(const Job& job) {
        const fs::path tmp = job.folder / "settings.json.tmp";
        const std::string error = WriteAtomically(job.folder, tmp, job.folder / "settings.json", job.text);
        if (error.empty()) return;
        std::error_code ignored;
        fs::remove(tmp, ignored);
        std::lock_guard lock(mutex);
        if (failure.empty()) failure = error;
        failed.store(true, std::memory_order_release);
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return waiting.has_value() || stopping; });
            if (!waiting) return;
            Job job = std::move(*waiting);
            waiting.reset();
            // Everything asked for until now is in this job.
            const std::uint64_t covers = asked;
            lock.unlock();
            Write(job);
            lock.lock();
            done = covers;
            if (done == asked) settled.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable settled;
    std::optional<Job> waiting;
    std::uint64_t asked = 0;
    std::uint64_t done = 0;
    bool stopping = false;
    std::string failure;
    // Whether `failure` holds a reason, read without the lock by the frame's check.
    std::atomic<bool> failed{false};
    std::thread thread;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

// Says, once a session, that a write failed.
void ReportFailure(SettingsState& s) {
    const std::string error = TheWriter().TakeFailure();
    if (error.empty() || s.writeWarned) return;
    s.writeWarned = true;
    Log::Warning("Settings could not be saved (" + error + "); settings are kept in memory for this session");
}

void Save(SettingsState& s) {
    Json root = Json::object();
    for (const auto& [key, value] : s.values) root[key] = value;
    TheWriter().Post(s.folder, root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    ReportFailure(s);
}

}  // namespace

void Settings::Open(const fs::path& folder) {
    assert(!folder.empty() && "Settings::Open: pass the data folder; without Open settings live in memory");
    Close();
    SettingsState& s = State();
    s.folder = folder;
    s.persistent = true;
    // A missing folder is made now; if that fails, the first write says so.
    std::error_code ec;
    fs::create_directories(folder, ec);
    Load(s);
    if (s.persistent) TheWriter().Start();
}

void Settings::Close() {
    TheWriter().Stop();
    ReportFailure(State());
    State() = SettingsState{};
}

void Settings::Flush() {
    TheWriter().Wait();
    ReportFailure(State());
}

void Settings::ReportFailedWrites() { ReportFailure(State()); }

int Settings::GetInt(const std::string& key, int defaultValue) {
    SettingsState& s = State();
    if (const auto it = s.values.find(key); it != s.values.end()) return it->second;
    if (const auto it = s.unusable.find(key); it != s.unusable.end()) {
        Log::Warning("Settings: \"" + key + "\" holds " + it->second + ", not an int; using the default " +
                     std::to_string(defaultValue));
        s.unusable.erase(it);
    }
    return defaultValue;
}

void Settings::SetInt(const std::string& key, int value) {
    SettingsState& s = State();
    s.values[key] = value;
    s.unusable.erase(key);
    if (s.persistent) Save(s);
}

fs::path Settings::FilePath() {
    const SettingsState& s = State();
    return s.folder.empty() ? fs::path{} : s.folder / "settings.json";
}
