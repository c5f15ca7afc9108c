// Shared by the reader fuzz targets: a scratch copy of the shipped resources in which one
// file at a time is replaced by the fuzzer's bytes, read through the game's own loaders,
// and the log lines the read produced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Once per process: copies the resources to a scratch folder, points both resource
// readers at it and keeps the log quiet (lines still reach logged()).
void useScratchResources();
// Replaces "<scratch>/<path>.json" with the bytes and forgets every cached file.
void writeResource(const std::string& path, const std::uint8_t* data, std::size_t size);
// Empties the scratch save folder (the save folder of the whole fuzz process).
void clearSaves();
// The log lines since the last writeResource (or clearLogged).
void clearLogged();
const std::vector<std::string>& logged();
// A finding: prints it with the input's text and aborts, so libFuzzer keeps the input.
[[noreturn]] void finding(const std::string& what);

}  // namespace fuzz
