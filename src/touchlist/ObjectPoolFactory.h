#pragma once
// What an ObjectPool asks of its maker: one new object per call.

#include "runtime/core/RefCounted.h"

template <class T>
class ObjectPoolFactory {
  public:
    virtual ~ObjectPoolFactory() = default;
    virtual rt::Ref<T> create() = 0;
};
