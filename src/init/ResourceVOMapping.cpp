/*
 * Hands out pointers into the referenced record, so that record must outlive the mapping that
 * fills it.
 */
#include "init/ResourceVOMapping.h"

ResourceVO ResourceVOMapping::fromXML(const pugi::xml_node& element) {
    ResourceVO record;
    ResourceVOMapping(record).parseXML(element);
    return record;
}

std::vector<AbstractVO::Field> ResourceVOMapping::declaredFields() {
    return {{"id", &record_.id}, {"desc", &record_.desc}, {"value", &record_.value}};
}
