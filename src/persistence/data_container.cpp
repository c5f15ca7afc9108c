/*
 * Saving without a key goes through the virtual keyed save, so overriding that affects both.
 */
#include "persistence/data_container.h"

namespace slopes {

bool DataContainer::save() { return save(path); }

bool DataContainer::save(std::string_view key) { return DataSerializer::save(*this, key); }

void DataContainer::visitFields(FieldVisitor& visitor) { visitor.field("path", path); }

}  // namespace slopes
