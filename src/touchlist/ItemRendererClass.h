#pragma once
// A row renderer class as a list takes it: what makes a new row, and the class's row height
// (its static `_height`) when it declares one.

#include <functional>
#include <type_traits>

#include "touchlist/ITouchListItemRenderer.h"
#include "touchlist/SimpleFactory.h"

struct ItemRendererClass {
    ObjectClass<ITouchListItemRenderer> create;
    std::function<int()> height;

    explicit operator bool() const { return static_cast<bool>(create); }

    template <class R>
    static ItemRendererClass of() {
        static_assert(std::is_base_of_v<ITouchListItemRenderer, R>,
                      "a row renderer must fulfil ITouchListItemRenderer");
        ItemRendererClass type;
        type.create = [] { return rt::Ref<ITouchListItemRenderer>(rt::make<R>()); };
        if constexpr (requires { R::_height(); }) {
            type.height = [] { return R::_height(); };
        }
        return type;
    }
};
