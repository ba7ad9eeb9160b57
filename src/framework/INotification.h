#pragma once
// What the model needs of the message bar registered as "notification".

#include <string>

class INotification {
  public:
    virtual ~INotification() = default;

    /// Shows `message` for `seconds` after `delay` seconds; status 0 error, 1 success,
    /// 2 default. A message on screen is replaced at once.
    virtual void notify(const std::string& message, int status = 2, double seconds = 4,
                        double delay = 0, bool bottom = false) = 0;
};
