/*
 * Turns logical indices, 0 for the newest, into slots of a ring whose head steps backwards.
 */
#include "buddies/path_array.h"

namespace slopes {

void PathArray::init(int newSize) {
    size = newSize > 0 ? newSize : 1;
    data.assign(static_cast<size_t>(size), PositionData{});
}

size_t PathArray::slot(int i) const {
    int s = size > 0 ? size : 1;
    int k = (i + head_) % s;
    if (k < 0) k += s;
    return static_cast<size_t>(k);
}

void PathArray::insert(const PositionData& point) {
    if (size <= 0) init(1);
    // Adding size first avoids a negative remainder: size 4, head 0 gives 3.
    head_ = (head_ - 1 + size) % size;
    data[static_cast<size_t>(head_)] = point;
    if (count < size) ++count;
}

}  // namespace slopes
