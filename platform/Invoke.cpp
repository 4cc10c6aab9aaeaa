#include "platform/Invoke.h"

#include <vector>

#include "platform/Time.h"
#include "platform/World.h"

namespace {
struct Call {
    Ref<const Object> owner;
    double due;
    std::int64_t startFrame;
    TweenCallback fn;
};

// Calls waiting at once; more grow the lists once.
constexpr std::size_t kCallRoom = 64;

std::vector<Call> WithRoom() {
    std::vector<Call> calls;
    calls.reserve(kCallRoom);
    return calls;
}

std::vector<Call>& Calls() {
    static std::vector<Call> calls = WithRoom();
    return calls;
}

// The calls being run now, taken out first; kept so that its room stays.
std::vector<Call>& Due() {
    static std::vector<Call> due = WithRoom();
    return due;
}
}  // namespace

void Invoke(const Object& owner, float seconds, TweenCallback fn) {
    Calls().push_back(Call{Ref<const Object>(&owner), Time::time() + static_cast<double>(seconds), Time::frameCount(),
                           std::move(fn)});
}

void InvokeScheduler::RunDue() {
    // Take the due calls out first: a call may schedule further calls.
    std::vector<Call>& due = Due();
    std::erase_if(Calls(), [&](Call& c) {
        if (Time::frameCount() > c.startFrame && Time::time() >= c.due - kTimeEpsilon) {
            due.push_back(std::move(c));
            return true;
        }
        return false;
    });
    for (auto& c : due)
        if (c.owner && c.fn) c.fn();
    due.clear();
}

void InvokeScheduler::Clear() { Calls().clear(); }
std::size_t InvokeScheduler::PendingCount() { return Calls().size(); }
