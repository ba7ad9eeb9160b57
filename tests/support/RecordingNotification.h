/*
 * Stands in for the message bar: each notify() call appends one notice to a public list that tests
 * compare whole or through messages(). Nothing is shown or timed, and the list only grows until a
 * test clears it.
 */
#pragma once
// The message bar as its users leave it: every notice, in order.

#include <ostream>
#include <string>
#include <vector>

#include "framework/INotification.h"
#include "runtime/display/Sprite.h"

namespace test_support {

class RecordingNotification : public rt::Sprite, public INotification {
  public:
    struct Notice {
        std::string message;
        int status;
        double seconds;
        double delay;
        bool operator==(const Notice&) const = default;
    };
    // The last argument is dropped, so two calls that differ only in it leave equal notices.
    void notify(const std::string& message, int status, double seconds, double delay,
                bool) override {
        notices.push_back({message, status, seconds, delay});
    }
    /// The notices' messages, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> found;
        for (const auto& notice : notices) {
            found.push_back(notice.message);
        }
        return found;
    }

    std::vector<Notice> notices;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Notice.
inline void PrintTo(const RecordingNotification::Notice& notice, std::ostream* out) {
    *out << "\"" << notice.message << "\" status " << notice.status << ", " << notice.seconds
         << " s after " << notice.delay << " s";
}

}  // namespace test_support
