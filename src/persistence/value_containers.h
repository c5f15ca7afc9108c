// The general-purpose records: one value of a plain type under a key.
#pragma once

#include <cstdint>
#include <optional>

#include "persistence/data_container.h"

namespace slopes {

class BoolContainer : public DataContainer {
public:
    bool data = false;
    const char* storedTypeName() const override { return "BoolContainer"; }
    void visitFields(FieldVisitor& v) override;
};

class IntContainer : public DataContainer {
public:
    std::int32_t data = 0;
    const char* storedTypeName() const override { return "IntContainer"; }
    void visitFields(FieldVisitor& v) override;
};

class LongContainer : public DataContainer {
public:
    std::int64_t data = 0;
    const char* storedTypeName() const override { return "LongContainer"; }
    void visitFields(FieldVisitor& v) override;
};

class StringContainer : public DataContainer {
public:
    Text data;
    const char* storedTypeName() const override { return "StringContainer"; }
    void visitFields(FieldVisitor& v) override;
};

// No list until the owner creates one.
class ListContainer : public DataContainer {
public:
    std::optional<TextList> data;
    const char* storedTypeName() const override { return "ListContainer"; }
    void visitFields(FieldVisitor& v) override;
};

// No map until the owner creates one.
class DictionaryContainer : public DataContainer {
public:
    std::optional<AbilityLevels> data;
    const char* storedTypeName() const override { return "DictionaryContainer"; }
    void visitFields(FieldVisitor& v) override;
};

}  // namespace slopes
