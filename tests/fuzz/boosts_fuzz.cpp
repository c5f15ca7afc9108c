// "Boosts": no crash, and every boost the shop would sell has a sane price and stock.
#include "fuzz_support.h"
#include "scoring/boosts.h"

// Swaps the input in for the boost list, loads it through the resource reader and range-checks
// each entry the parser returns. A load that fails must give a reason.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource("Boosts", data, size);
    std::string error;
    const slopes::Json* json = slopes::loadJson("Boosts", &error);
    if (!json) {
        if (error.empty()) fuzz::finding("refused without a reason");
        return 0;
    }
    slopes::SchemaReport report;
    // The report is deliberately not consulted: an entry that comes back must be in range even if
    // the parser complained.
    for (const slopes::Boosts::Entry& e : slopes::Boosts::parse(*json, "Boosts", report)) {
        if (e.price < 1 || e.price > slopes::Boosts::MAX_PRICE) fuzz::finding("a price out of range sold");
        if (e.maxStock < 1 || e.maxStock > slopes::Boost::STOCK_CEILING) fuzz::finding("a stock out of range");
        if (e.maxActivationsOnRound < 1) fuzz::finding("a boost that can never be used");
    }
    return 0;
}
