#pragma once
// One entry of the texts or achievements table, filled by the data step of start-up from an
// XML element's "id", "desc" and "value" children.

#include <string>
#include <vector>

#include "framework/AbstractVO.h"

class ResourceVO : public AbstractVO {
  public:
    int id = 0;
    std::string desc;
    std::string value;

  protected:
    std::vector<Field> declaredFields() override {
        return {{"id", &id}, {"desc", &desc}, {"value", &value}};
    }
};
