#pragma once

#include <QLatin1String>

namespace tolvi {

// Gives a window's control the name tests find it by (the member's name without its
// trailing underscore) and returns it.
template <typename Object> Object* named(Object* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace tolvi
