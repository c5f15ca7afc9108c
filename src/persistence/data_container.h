// The base of every save record: a small object stored whole as one file named by its key.
// Owners get a record once with `create`, change fields in memory and `save` it again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "persistence/data_serializer.h"
#include "persistence/field_visitor.h"

namespace slopes {

class DataContainer {
public:
    DataContainer() = default;
    DataContainer(const DataContainer&) = default;
    DataContainer& operator=(const DataContainer&) = default;
    virtual ~DataContainer() = default;

    // The record's key, which is also its file name.
    std::string path;

    // Writes the record under its own path. False (and logged) when it could not be written.
    virtual bool save();
    // Writes the record under another key; `path` is left as it is.
    virtual bool save(std::string_view key);

    // The record stored under `key`, or else a new T with its defaults and `path` = key.
    // Nothing is written. A stored record of a type derived from T is returned as such.
    template <class T>
    static std::unique_ptr<T> create(std::string_view key) {
        static_assert(std::is_base_of_v<DataContainer, T>);
        if (std::unique_ptr<T> stored = DataSerializer::load<T>(key)) return stored;
        auto fresh = std::make_unique<T>();
        fresh->path = std::string(key);
        return fresh;
    }

    // The class name written into the file.
    virtual const char* storedTypeName() const = 0;
    // Visits the stored members, own first, base last (`path` is the base's one member).
    virtual void visitFields(FieldVisitor& visitor);
};

}  // namespace slopes
