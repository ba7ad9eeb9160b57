#pragma once
// Ownership model of the runtime and the game (display objects, dispatchers, timers, tweens,
// network objects, the user model):
// - Objects derive from RefCounted and are created with make<T>(), which starts the count at 1
//   and hands that reference to the returned Ref, so a constructor may give out references to
//   itself and register listeners without being destroyed early.
// - Ref<T> is a strong reference; parents hold children by Ref, children point to their parent
//   raw (no cycles). Removing an object from its parent never destroys it while a Ref is held.
// - WeakRef<T> does not keep its object alive; lock() gives a Ref or null once it is gone.
//   Callbacks (listeners, tweens, timers, asio completions) refer to their owners weakly, and
//   dispatch, frame updates and tweens hold a protecting Ref while they run.
// - Counts are not atomic: an object is retained and released on one thread only (the thread
//   that runs its loop). Helper threads get plain data, never a Ref.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace rt {

class RefCounted {
  public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) {
            // While the destructors run, weak references read null and a balanced
            // retain/release pair (a protecting Ref taken inside a destructor) cannot
            // bring the count to zero again.
            refs_ = kDestroying;
            if (weakCell_) {
                *weakCell_ = nullptr;
            }
            delete this;
        }
    }
    int refCount() const { return refs_; }

  protected:
    virtual ~RefCounted() {
        if (weakCell_) {
            *weakCell_ = nullptr;
        }
    }

  private:
    template <class T>
    friend class WeakRef;

    /// Shared cell that reads null once the object is destroyed (backs WeakRef).
    const std::shared_ptr<RefCounted*>& weakCell() {
        if (!weakCell_) {
            weakCell_ = std::make_shared<RefCounted*>(refs_ >= kDestroying ? nullptr : this);
        }
        return weakCell_;
    }

    static constexpr int kDestroying = 1 << 30;
    int refs_ = 1;
    std::shared_ptr<RefCounted*> weakCell_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Takes a new reference to an existing object.
    explicit Ref(T* p) : p_(p) {
        if (p_) {
            p_->retain();
        }
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& o)
    noexcept : p_(static_cast<T*>(o.leak())) {}
    ~Ref() {
        if (p_) {
            p_->release();
        }
    }
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    /// Wraps an object whose first reference the caller already owns (used by make).
    static Ref adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    T* leak() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return p_ == o.get();
    }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }

  private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* p) {
        if (p) {
            cell_ = p->weakCell();
        }
    }
    WeakRef(const Ref<T>& r) : WeakRef(r.get()) {}

    Ref<T> lock() const { return Ref<T>(get()); }
    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    bool expired() const { return get() == nullptr; }

  private:
    std::shared_ptr<RefCounted*> cell_;
};

}  // namespace rt
