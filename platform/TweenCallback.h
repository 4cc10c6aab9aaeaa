#pragma once
// TweenCallback: what a tween or a sequence runs when it starts, after each step and at its end.
// The game's closures carry a pointer or two and often a "done" continuation of their own (a
// std::function, itself 32 bytes), which is more than std::function keeps without the heap; this
// keeps up to 48 bytes in place, so starting a tween with such a completion allocates nothing.
// Larger closures go to a block of the block pool (to the heap above its largest block). Move-only. An empty one (default, nullptr, or made from an empty
// std::function or a null function pointer) tests false and must not be called.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/BlockPool.h"

namespace TweenCallbackTraits {
template <class T>
inline constexpr bool kIsStdFunction = false;
template <class S>
inline constexpr bool kIsStdFunction<std::function<S>> = true;
}  // namespace TweenCallbackTraits

class TweenCallback {
  public:
    static constexpr std::size_t kInlineSize = 48;

    TweenCallback() noexcept = default;
    TweenCallback(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
        requires(!std::is_same_v<D, TweenCallback> && std::is_invocable_r_v<void, D&>)
    TweenCallback(F&& fn) {
        if constexpr (std::is_pointer_v<D> || TweenCallbackTraits::kIsStdFunction<D>) {
            if (!fn) return;  // an empty one stays empty, as it would in a std::function
        }
        if constexpr (kFitsInline<D>) {
            ::new (Buffer()) D(std::forward<F>(fn));
            ops = &kInlineOps<D>;
        } else {
            static_assert(alignof(D) <= BlockPool::kGranule, "TweenCallback: a closure aligned above 16 bytes");
            ::new (Buffer()) D*(::new (BlockPool::Allocate(sizeof(D))) D(std::forward<F>(fn)));
            ops = &kHeapOps<D>;
        }
    }

    TweenCallback(TweenCallback&& other) noexcept { TakeFrom(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    TweenCallback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const noexcept { return ops != nullptr; }
    void operator()() { ops->invoke(Buffer()); }

  private:
    struct Ops {
        void (*invoke)(void* self);
        void (*relocate)(void* from, void* to) noexcept;  // move-constructs at `to`, destroys `from`
        void (*destroy)(void* self) noexcept;
    };

    static_assert(alignof(std::max_align_t) <= BlockPool::kGranule, "TweenCallback: pool blocks must hold any closure");

    template <class D>
    static constexpr bool kFitsInline = sizeof(D) <= kInlineSize && alignof(D) <= alignof(std::max_align_t) &&
                                        std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static D& As(void* p) {
        return *std::launder(static_cast<D*>(p));
    }

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* self) { As<D>(self)(); },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(As<D>(from)));
            As<D>(from).~D();
        },
        [](void* self) noexcept { As<D>(self).~D(); },
    };

    template <class D>
    static constexpr Ops kHeapOps{
        [](void* self) { (*As<D*>(self))(); },
        [](void* from, void* to) noexcept { ::new (to) D*(As<D*>(from)); },
        [](void* self) noexcept {
            D* held = As<D*>(self);
            held->~D();
            BlockPool::Release(held, sizeof(D));
        },
    };

    void* Buffer() noexcept { return static_cast<void*>(buffer); }

    void Reset() noexcept {
        if (ops) ops->destroy(Buffer());
        ops = nullptr;
    }

    void TakeFrom(TweenCallback& other) noexcept {
        if (!other.ops) return;
        other.ops->relocate(other.Buffer(), Buffer());
        ops = other.ops;
        other.ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer[kInlineSize];
    const Ops* ops = nullptr;
};
