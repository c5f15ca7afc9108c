// A record to and from the bytes of its file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "persistence/data_container.h"

namespace slopes {

std::vector<std::uint8_t> encodeRecord(DataContainer& record);
// The same bytes in a buffer kept from save to save (so a save in play does not allocate),
// valid until the next call. The game's thread only.
std::span<const std::uint8_t> encodeRecordKept(DataContainer& record);

// The record the bytes hold, of whichever record type they name; null with the reason in
// `error` when they are not a valid record. Never throws.
std::unique_ptr<DataContainer> decodeRecord(std::span<const std::uint8_t> bytes, std::string& error);

// A new record of the type with this stored name, or null for a name that is no record.
std::unique_ptr<DataContainer> makeRecord(std::string_view storedTypeName);

}  // namespace slopes
