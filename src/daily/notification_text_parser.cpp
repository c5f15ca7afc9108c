#include "daily/notification_text_parser.h"

namespace slopes {

namespace {
void twoDigits(std::string& out, int64_t v) {
    if (v < 0) {
        out += "00";
        return;
    }
    if (v < 10) out += '0';
    out += std::to_string(v);
}
}  // namespace

std::string NotificationTextParser::parseTimeLeftFull(int64_t span) {
    // Components as a time span has them: each takes the span's sign.
    const int64_t hours = (span / 3600) % 24;
    const int64_t minutes = (span / 60) % 60;
    const int64_t seconds = span % 60;
    std::string out;
    out.reserve(11);
    twoDigits(out, hours);
    out += DELIMITER;
    twoDigits(out, minutes);
    out += DELIMITER;
    twoDigits(out, seconds);
    return out;
}

}  // namespace slopes
