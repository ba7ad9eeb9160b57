#pragma once
// The declared fields of a ResourceVO: "id" (integer), "desc" and "value" (texts).

#include "framework/AbstractVO.h"
#include "model/vo/ResourceVO.h"

class ResourceVOMapping : public AbstractVO {
  public:
    explicit ResourceVOMapping(ResourceVO& record) : record_(record) {}

    /// A record filled from `element`.
    static ResourceVO fromXML(const pugi::xml_node& element);

  protected:
    std::vector<Field> declaredFields() override;

  private:
    ResourceVO& record_;
};
