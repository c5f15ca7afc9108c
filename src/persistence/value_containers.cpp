/*
 * Passes each record's value to a visitor under the name "data", then hands over to
 * DataContainer::visitFields for the fields of the base. All the records keep this order, so a
 * visitor meets the derived field first.
 */
#include "persistence/value_containers.h"

namespace slopes {

void BoolContainer::visitFields(FieldVisitor& v) {
    v.field("data", data);
    DataContainer::visitFields(v);
}

void IntContainer::visitFields(FieldVisitor& v) {
    v.field("data", data);
    DataContainer::visitFields(v);
}

void LongContainer::visitFields(FieldVisitor& v) {
    v.field("data", data);
    DataContainer::visitFields(v);
}

void StringContainer::visitFields(FieldVisitor& v) {
    v.field("data", data);
    DataContainer::visitFields(v);
}

void ListContainer::visitFields(FieldVisitor& v) {
    v.field("data", data);
    DataContainer::visitFields(v);
}

void DictionaryContainer::visitFields(FieldVisitor& v) {
    v.field("data", data);
    DataContainer::visitFields(v);
}

}  // namespace slopes
