#pragma once
// Base of a start-up step: init keeps the continuation, the step does its work and then calls
// complete(), which runs the continuation once.

#include <functional>

class Initializer {
  public:
    virtual ~Initializer() = default;

    void init(std::function<void()> continuation);

  protected:
    virtual void start() = 0;
    /// Runs the continuation; later calls do nothing.
    void complete();

  private:
    std::function<void()> continuation_;
};
