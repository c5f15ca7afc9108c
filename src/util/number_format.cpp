/*
 * Turns numbers into text through their decimal digits, so rounding and scaling work on digit
 * strings and not on binary fractions. formatNumber builds a Decimal from the value, and format
 * chooses the writer: general for an empty format, standard for a letter with up to two digits,
 * custom for the rest. custom reads its tokens twice, first to learn the scale, digit counts and
 * grouping, then, with the digits adjusted, to write them out. formatComposite copies a text and
 * passes the format of each placeholder back through formatNumber. Nothing is kept between calls.
 */
#include "util/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <algorithm>

namespace slopes {

namespace {

// A number as decimal digits: magnitude only, the sign aside.
struct Decimal {
    bool negative = false;
    std::string whole;  // no leading zeros; empty for 0
    // Leading zeros count here: 0.05 is "05". It may be shorter than a format asks for or end in
    // zeros, so the writers pad or trim it.
    std::string fraction;
};

Decimal fromInteger(int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Through unsigned so the most negative value has a magnitude too.
    uint64_t m = d.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // 0 never enters the loop, so `whole` stays empty and the writers supply a "0" where one is
    // due.
    while (m > 0) {
        d.whole.insert(d.whole.begin(), static_cast<char>('0' + m % 10));
        m /= 10;
    }
    return d;
}

void scale(Decimal& d, int powerOfTen);

Decimal fromDouble(double v) {
    Decimal d;
    // NaN and the infinities have no digits, so they leave as an empty Decimal and print as 0
    // does.
    if (!std::isfinite(v)) return d;
    // Also true for -0.0; withSign tests the digits before it writes a minus.
    d.negative = std::signbit(v);
    // The shortest text that reads back as v: "1.25", "1e+20", "2.5e-07".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v));
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    int exponent = 0;
    if (size_t e = s.find_first_of("eE"); e != std::string_view::npos) {
        // Copied into a string because atoi needs a terminator, which the view lacks. It reads
        // "+20" and "-07" alike.
        exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
        s = s.substr(0, e);
    }
    size_t dot = s.find('.');
    std::string_view w = s.substr(0, dot);
    while (!w.empty() && w.front() == '0') w.remove_prefix(1);
    d.whole = std::string(w);
    if (dot != std::string_view::npos) d.fraction = std::string(s.substr(dot + 1));
    // 2.5e-07 arrives here as whole "2" and fraction "5"; moving the point by -7 leaves whole
    // empty and fraction "00000025".
    if (exponent != 0) scale(d, exponent);
    return d;
}

bool isZero(const Decimal& d) {
    return d.whole.find_first_not_of('0') == std::string::npos &&
           d.fraction.find_first_not_of('0') == std::string::npos;
}

// Keeps `decimals` fraction digits, rounding half away from zero.
void roundTo(Decimal& d, size_t decimals) {
    // Missing digits are not added here; callers that need a fixed length pad afterwards.
    if (d.fraction.size() <= decimals) return;
    // The first dropped digit settles it: 5 or more there means the dropped part is at least a
    // half.
    const bool up = d.fraction[decimals] >= '5';
    d.fraction.resize(decimals);
    if (!up) return;
    for (size_t i = d.fraction.size(); i-- > 0;) {
        if (d.fraction[i] != '9') {
            ++d.fraction[i];
            return;
        }
        d.fraction[i] = '0';
    }
    for (size_t i = d.whole.size(); i-- > 0;) {
        if (d.whole[i] != '9') {
            ++d.whole[i];
            return;
        }
        d.whole[i] = '0';
    }
    // The carry ran off the front. 9.96 to one place: the 9 kept in the fraction turns to 0, the
    // whole 9 turns to 0, and this 1 makes 10.0. It also serves an empty whole: 0.5 to no places
    // becomes "1".
    d.whole.insert(d.whole.begin(), '1');
}

void scale(Decimal& d, int powerOfTen) {
    // Moves the decimal point: positive multiplies, negative divides.
    std::string digits = d.whole + d.fraction;
    // Where the point falls in the joined digits. 1.5 by 2: "15" with the point at 3 is padded to
    // "150". 5 by -3: the point at -2 puts two zeros in front, giving "005" with the point at 0.
    // After both loops the point lies within the digits, which substr needs.
    long point = static_cast<long>(d.whole.size()) + powerOfTen;
    while (point < 0) {
        digits.insert(digits.begin(), '0');
        ++point;
    }
    while (static_cast<long>(digits.size()) < point) digits.push_back('0');
    std::string w = digits.substr(0, static_cast<size_t>(point));
    while (!w.empty() && w.front() == '0') w.erase(w.begin());
    d.whole = w;
    d.fraction = digits.substr(static_cast<size_t>(point));
}

std::string grouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come, so groups line up from the right: 1234567 gets its
        // commas before the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string withSign(const Decimal& d, std::string body) {
    // Callers pass the Decimal after rounding: -0.004 with "F2" has become "00" by now and prints
    // as "0.00".
    return d.negative && !isZero(d) ? "-" + body : body;
}

// "D", "D5", "N0", "F2": a letter and at most two digits.
bool isStandard(std::string_view f) {
    // The size limit keeps a precision between 0 and 99; a longer format goes to custom.
    if (f.empty() || f.size() > 3) return false;
    if (!((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z'))) return false;
    for (size_t i = 1; i < f.size(); ++i)
        if (f[i] < '0' || f[i] > '9') return false;
    return true;
}

std::string general(Decimal d) {
    std::string body = d.whole.empty() ? "0" : d.whole;
    while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
    if (!d.fraction.empty()) body += "." + d.fraction;
    return withSign(d, body);
}

std::string standard(Decimal d, std::string_view f) {
    const char kind = static_cast<char>(f[0] & ~0x20);  // upper case
    const bool hasPrecision = f.size() > 1;
    const size_t precision = hasPrecision ? static_cast<size_t>(std::atoi(std::string(f.substr(1)).c_str())) : 0;
    switch (kind) {
    case 'D': {
        // Fractions round first, so 2.5 with "D" is "3". The width counts digits without the sign:
        // -42 with "D5" is "-00042". At least one digit is written, which gives 0 its "0".
        roundTo(d, 0);
        std::string w = d.whole;
        while (w.size() < std::max<size_t>(precision, 1)) w.insert(w.begin(), '0');
        return withSign(d, w);
    }
    case 'N':
    case 'F': {
        // 1234.5 with "N1" is "1,234.5", with "N" "1,234.50", and with "F0" "1235".
        const size_t decimals = hasPrecision ? precision : 2;
        roundTo(d, decimals);
        std::string w = d.whole.empty() ? "0" : d.whole;
        if (kind == 'N') w = grouped(w);
        std::string frac = d.fraction;
        frac.resize(decimals, '0');
        return withSign(d, decimals ? w + "." + frac : w);
    }
    default:
        // A letter without a case of its own prints the plain number; its precision has no effect.
        return general(d);
    }
}

// `text` points into the caller's format string, so a token must not outlive it.
struct Token {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    std::string_view text;  // Literal only: a piece of the format
};

// A format's tokens: in place for the short formats the game uses, so formatting a number
// does not allocate; on the heap past that.
class Tokens {
public:
    explicit Tokens(size_t most) {
        if (most > few_.size()) more_.reserve(most);
    }
    void push_back(const Token& t) {
        // Spare capacity in more_ marks that the constructor chose the heap. All tokens then go
        // there, because size() and operator[] read one store or the other, not a mix.
        if (more_.capacity() == 0 && count_ < few_.size()) {
            few_[count_++] = t;
        } else {
            if (more_.empty()) more_.assign(few_.begin(), few_.begin() + static_cast<std::ptrdiff_t>(count_));
            more_.push_back(t);
        }
    }
    size_t size() const { return more_.empty() ? count_ : more_.size(); }
    const Token& operator[](size_t i) const { return more_.empty() ? few_[i] : more_[i]; }

private:
    std::array<Token, 24> few_{};
    size_t count_ = 0;
    std::vector<Token> more_;
};

Tokens tokenize(std::string_view f) {
    Tokens out(f.size());  // one token a character at most
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        switch (c) {
        case '0': out.push_back({Token::Zero, {}}); break;
        case '#': out.push_back({Token::Hash, {}}); break;
        case '.': out.push_back({Token::Point, {}}); break;
        case ',': out.push_back({Token::Comma, {}}); break;
        case '%': out.push_back({Token::Percent, {}}); break;
        case '\\':
            // The next character becomes a literal whatever it is; a backslash at the very end
            // writes nothing.
            if (i + 1 < f.size()) {
                ++i;
                out.push_back({Token::Literal, f.substr(i, 1)});
            }
            break;
        case '\'':
        case '"': {
            size_t end = f.find(c, i + 1);
            // A quote left open takes the rest of the format as literal text.
            if (end == std::string_view::npos) end = f.size();
            out.push_back({Token::Literal, f.substr(i + 1, end - i - 1)});
            i = end;
            break;
        }
        default: out.push_back({Token::Literal, f.substr(i, 1)}); break;
        }
    }
    return out;
}

bool isDigit(const Token& t) { return t.kind == Token::Zero || t.kind == Token::Hash; }

// Literals inside the run of integer digit placeholders are written after the digits.
std::string custom(Decimal d, std::string_view format) {
    // Only the first section; a value's sign is written in front.
    size_t semi = format.find(';');
    const Tokens tokens = tokenize(format.substr(0, semi));

    // tokens.size() stands for "no point", so the loops below then treat every token as part of
    // the whole side.
    size_t point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Token::Point) {
            point = i;
            break;
        }
    size_t minWhole = 0, fracMax = 0, fracMin = 0;
    bool group = false, seenZero = false;
    int thousandsScale = 0, percents = 0;
    size_t lastWholeDigit = tokens.size();
    for (size_t i = 0; i < point; ++i)
        if (isDigit(tokens[i])) lastWholeDigit = i;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Percent) ++percents;
        if (i < point) {
            if (t.kind == Token::Zero) seenZero = true;
            // Each placeholder from the first 0 on demands a digit: "#,##0" asks for one, "0##"
            // for three.
            if (isDigit(t) && seenZero) ++minWhole;
            // "#,##0," does both: the inner comma groups and the last one divides, so 1234567
            // becomes 1234.567 and prints as "1,235".
            if (t.kind == Token::Comma) {
                // Commas right of the last digit placeholder divide by 1000; others group.
                if (lastWholeDigit != tokens.size() && i > lastWholeDigit) ++thousandsScale;
                else if (lastWholeDigit != tokens.size()) group = true;
            }
        } else if (i > point && isDigit(t)) {
            ++fracMax;
            // The last 0 sets the minimum, counting any # before it: ".0#0#" keeps at least three
            // and at most four places.
            if (t.kind == Token::Zero) fracMin = fracMax;
        }
    }
    // Must come before rounding, as the format's places apply to the scaled value: 0.256 with
    // "0.0%" is 25.6 by then.
    if (percents || thousandsScale) scale(d, 2 * percents - 3 * thousandsScale);
    roundTo(d, fracMax);

    std::string whole = d.whole;
    while (whole.size() < minWhole) whole.insert(whole.begin(), '0');
    // Padding zeros are grouped too: 7 with "0,000" is "0,007".
    if (group) whole = grouped(whole);
    std::string frac = d.fraction;
    if (frac.size() < fracMin) frac.resize(fracMin, '0');
    while (frac.size() > fracMin && frac.back() == '0') frac.pop_back();

    std::string out, after;
    bool wholeWritten = false;
    size_t fracUsed = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (i < point) {
            if (isDigit(t)) {
                // The first placeholder writes all the whole digits and later ones write none, so
                // a value longer than the format loses nothing. 12 with "#x#" gives "12", holds
                // "x" in `after`, and releases it at the last #: "12x".
                if (!wholeWritten) out += whole;
                wholeWritten = true;
            } else if (t.kind == Token::Literal) {
                (wholeWritten && i < lastWholeDigit ? after : out) += t.text;
            } else if (t.kind == Token::Percent) {
                out += '%';
            }
            if (i == lastWholeDigit) {
                out += after;
                after.clear();
            }
        } else if (i == point) {
            // No point without places: 1.996 with "0.##" rounds to 2.00, loses its zeros and
            // prints "2".
            if (!frac.empty()) out += '.';
        } else if (isDigit(t)) {
            if (fracUsed < frac.size()) out += frac[fracUsed++];
        } else if (t.kind == Token::Literal) {
            out += t.text;
        } else if (t.kind == Token::Percent) {
            out += '%';
        }
    }
    if (!wholeWritten && point == tokens.size()) out += whole;  // a format with no placeholder
    // Rounding may have left nothing but zeros: no minus sign then.
    d.whole = whole;
    d.fraction = frac;
    return withSign(d, out);
}

std::string format(const Decimal& d, std::string_view f) {
    if (f.empty()) return general(d);
    if (isStandard(f)) return standard(d, f);
    return custom(d, f);
}

template <class V>
std::string composite(std::string_view text, V value) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before placeholders, so "{{0}}" comes out as "{0}".
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t end = text.find('}', i);
        if (end == std::string_view::npos) {
            // An unclosed brace and all that follows it stay as written.
            out += text.substr(i);
            break;
        }
        std::string_view item = text.substr(i + 1, end - i - 1);
        size_t colon = item.find(':');
        // Text before the colon is not read, as there is only one value. "{0:0.0}X" with 1.25
        // passes on "0.0" and gives "1.3X".
        std::string_view itemFormat = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        out += formatNumber(value, itemFormat);
        i = end;
    }
    return out;
}

}  // namespace

std::string formatNumber(double value, std::string_view f) { return format(fromDouble(value), f); }
// Kept apart from the double overload, which could not hold every integer above 2^53 exactly.
std::string formatNumber(int64_t value, std::string_view f) { return format(fromInteger(value), f); }
std::string formatComposite(std::string_view text, double value) { return composite(text, value); }
std::string formatComposite(std::string_view text, int64_t value) { return composite(text, value); }

}  // namespace slopes
