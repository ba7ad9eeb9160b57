#pragma once
// A container that takes pointer events.

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

class Sprite : public DisplayObjectContainer {};

}  // namespace rt
