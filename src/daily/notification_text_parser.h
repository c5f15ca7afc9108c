// Countdown texts: "hh:mm:ss" of a time span, whole days left out.
#pragma once

#include <cstdint>
#include <string>

namespace slopes {

class NotificationTextParser {
public:
    static constexpr const char* DELIMITER = ":";
    // The span's hours (0-23), minutes and seconds, two digits each; a negative component
    // is written "00". 5 h 3 min 9 s gives "05:03:09".
    static std::string parseTimeLeftFull(int64_t spanSeconds);
};

}  // namespace slopes
