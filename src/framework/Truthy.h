#pragma once
// The truthiness rule of decoded JSON values, which button data and server replies share:
// present, not null, false, 0, NaN or the empty text; every object or array, an empty one too,
// is truthy.

#include <nlohmann/json.hpp>

bool isTruthy(const nlohmann::json& value);
