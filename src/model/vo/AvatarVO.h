#pragma once
// One avatar of the sign-in reply's table: its id (from 1), name and picture file under
// "storage/images/", with the picture itself once the model's start-up step has loaded it.

#include <nlohmann/json.hpp>
#include <string>

#include "runtime/core/RefCounted.h"
#include "runtime/image/PictureView.h"

class AvatarVO {
  public:
    /// Copies `id`, `name` and `image` from `obj` when truthy.
    explicit AvatarVO(const nlohmann::json& obj);

    int id = 0;
    std::string name;
    std::string image;
    rt::Ref<rt::PictureView> bitmap;
};
