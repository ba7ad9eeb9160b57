#pragma once
// Typed signals on libsigc++: listeners run synchronously in the order added; the value types
// are checked at compile time, so a listener taking other values does not compile. Removing a
// listener during an emission is safe. An owner keeps its listeners in ScopedConnections, which
// remove them when the owner goes.

#include <sigc++/sigc++.h>

#include <functional>
#include <memory>
#include <utility>

namespace rt {

template <class... Args>
class Signal {
  public:
    using Connection = sigc::connection;

    template <class F>
    Connection add(F&& fn) {
        return signal_.connect(std::forward<F>(fn));
    }

    /// Runs once, then removes itself.
    template <class F>
    Connection addOnce(F&& fn) {
        auto connection = std::make_shared<Connection>();
        *connection = signal_.connect([connection, fn = std::forward<F>(fn)](Args... args) mutable {
            connection->disconnect();
            fn(args...);
        });
        return *connection;
    }

    static void remove(Connection& connection) { connection.disconnect(); }
    void removeAll() { signal_.clear(); }
    std::size_t numListeners() const { return signal_.size(); }

    void dispatch(Args... args) { signal_.emit(args...); }

  private:
    sigc::signal<void(Args...)> signal_;
};

/// A listener that is removed when this object goes (or is assigned another).
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(sigc::connection connection) : connection_(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { disconnect(); }

    void disconnect() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }

  private:
    sigc::connection connection_;
};

}  // namespace rt
