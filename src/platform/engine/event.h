// Multicast notification: handlers are added and removed by identity (owner plus
// handler), and a dispatch runs over the list as it stood when the dispatch began.
#pragma once

#include <cstring>
#include <type_traits>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    // Member function of an owner object.
    template <class T>
    void add(T* owner, void (T::*fn)(Args...)) {
        handlers_.push_back(makeMember(owner, fn));
        keepDispatchRoom();
    }
    template <class T>
    void remove(T* owner, void (T::*fn)(Args...)) { removeMatching(makeMember(owner, fn)); }

    // A small callable (function pointer or lambda with trivially copyable captures)
    // identified by its owner and its type.
    template <class F>
    void add(const void* owner, F fn) {
        handlers_.push_back(makeFunctor(owner, fn));
        keepDispatchRoom();
    }
    template <class F>
    void remove(const void* owner, F fn) { removeMatching(makeFunctor(owner, fn)); }

    // Removes every handler of this owner.
    void removeOwner(const void* owner) {
        std::erase_if(handlers_, [owner](const Handler& h) { return h.owner == owner; });
    }
    void clear() { handlers_.clear(); }
    // Room for this many handlers and a dispatch to them, made now: an event whose handlers
    // come and go with what is on the slope (one per buddy) does not allocate when a run
    // holds more of them than any run before.
    void reserve(size_t handlers) {
        handlers_.reserve(handlers);
        reserveDispatch(handlers);
    }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

    void invoke(Args... args) const {
        if (handlers_.empty()) return;
        // One snapshot buffer per nesting depth, kept between dispatches, so steady-state
        // dispatch (nested too) does not allocate. Indexes, not references: a deeper
        // dispatch may grow the list of buffers.
        const size_t depth = depth_++;
        if (snapshots_.size() <= depth) snapshots_.emplace_back();
        snapshots_[depth].assign(handlers_.begin(), handlers_.end());
        for (size_t i = 0; i < snapshots_[depth].size(); ++i) {
            const Handler h = snapshots_[depth][i];
            h.thunk(h, args...);
        }
        --depth_;
    }
    void operator()(Args... args) const { invoke(args...); }
    // Room to dispatch to this many handlers, made now, so an event first raised in the
    // middle of play does not allocate then.
    void reserveDispatch(size_t handlers) const {
        if (snapshots_.empty()) snapshots_.emplace_back();
        snapshots_[0].reserve(handlers);
    }

private:
    // The snapshot of a dispatch has room for every handler as soon as it is added: an
    // event first raised mid-run does not allocate then.
    void keepDispatchRoom() {
        if (snapshots_.empty()) snapshots_.emplace_back();
        if (snapshots_[0].capacity() < handlers_.size()) snapshots_[0].reserve(handlers_.capacity());
    }

    static constexpr size_t kStorage = 2 * sizeof(void*);
    struct Handler {
        const void* owner = nullptr;
        const void* kind = nullptr;
        void (*thunk)(const Handler&, Args...) = nullptr;
        alignas(void*) unsigned char storage[kStorage] = {};
    };

    template <class F>
    static const void* kindOf() {
        static const char tag = 0;
        return &tag;
    }

    template <class T>
    static Handler makeMember(T* owner, void (T::*fn)(Args...)) {
        using Fn = void (T::*)(Args...);
        static_assert(sizeof(Fn) <= kStorage);
        Handler h;
        h.owner = owner;
        h.kind = kindOf<T>();
        std::memcpy(h.storage, &fn, sizeof(Fn));
        h.thunk = [](const Handler& self, Args... a) {
            Fn f;
            std::memcpy(&f, self.storage, sizeof(Fn));
            (static_cast<T*>(const_cast<void*>(self.owner))->*f)(a...);
        };
        return h;
    }

    template <class F>
    static Handler makeFunctor(const void* owner, F fn) {
        static_assert(sizeof(F) <= kStorage, "handler captures too much; capture a pointer");
        static_assert(std::is_trivially_copyable_v<F>, "handler must be trivially copyable");
        Handler h;
        h.owner = owner;
        h.kind = kindOf<F>();
        // A capture-less lambda's one byte is indeterminate: leave it out of the identity.
        if constexpr (!std::is_empty_v<F>) std::memcpy(h.storage, &fn, sizeof(F));
        h.thunk = [](const Handler& self, Args... a) {
            if constexpr (std::is_empty_v<F> && std::is_default_constructible_v<F>) {
                F f;
                f(a...);
            } else {
                alignas(F) unsigned char buf[sizeof(F)];
                std::memcpy(buf, self.storage, sizeof(F));
                (*reinterpret_cast<F*>(buf))(a...);
            }
        };
        return h;
    }

    void removeMatching(const Handler& key) {
        std::erase_if(handlers_, [&key](const Handler& h) {
            return h.owner == key.owner && h.kind == key.kind &&
                   std::memcmp(h.storage, key.storage, kStorage) == 0;
        });
    }

    std::vector<Handler> handlers_;
    mutable std::vector<std::vector<Handler>> snapshots_;
    mutable size_t depth_ = 0;
};

}  // namespace engine
