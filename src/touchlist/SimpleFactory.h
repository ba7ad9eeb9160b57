#pragma once
// The pool's own factory: a new instance of a given class each time.

#include <functional>
#include <utility>

#include "touchlist/ObjectPoolFactory.h"

/// A class as the pool sees it: something that makes a new instance.
template <class T>
using ObjectClass = std::function<rt::Ref<T>()>;

template <class T>
class SimpleFactory : public ObjectPoolFactory<T> {
  public:
    explicit SimpleFactory(ObjectClass<T> type) : type_(std::move(type)) {}
    rt::Ref<T> create() override { return type_(); }

  private:
    ObjectClass<T> type_;
};
