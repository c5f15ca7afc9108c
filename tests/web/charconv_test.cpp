// The browser build's floating-point <charconv>: the same text as the desktop's
// standard library writes (the trace must not differ between the two), and the same
// answers when reading. Built with emscripten for node and run by run_browser.sh.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Counts failed checks; main turns it into the exit status.
int failures = 0;

// Prints and counts a failure but lets the run go on, so one run reports more than the first
// mismatch.
void expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAIL: %s\n", what.c_str());
}

// Writes the shortest text that reads back to the same value of type T. The longest such text for
// a double has 24 characters, so 64 are plenty. to_chars adds no terminating zero, hence the
// string is built from the end pointer.
template <typename T>
std::string write(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "<error>";
}

// What the desktop's std::to_chars writes for these values.
struct DoubleCase {
    double value;
    const char* text;
};
// Without a format the shorter of the fixed and the scientific text wins, and fixed wins a tie.
// 100000 has six characters against five in 1e+05, so it turns scientific, while 123456 stays
// fixed. 0.000123456789 is a tie at 14 characters each.
const DoubleCase kDoubles[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {1, "1"},
    {40, "40"},
    {0.1, "0.1"},
    {0.3, "0.3"},
    {1.0 / 3, "0.3333333333333333"},
    {2.0 / 3, "0.6666666666666666"},
    {100000, "1e+05"},
    {123456, "123456"},
    {1e15, "1e+15"},
    {1e21, "1e+21"},
    {1.5e300, "1.5e+300"},
    {1e-5, "1e-05"},
    {0.0001, "1e-04"},
    {0.001234, "0.001234"},
    {5e-324, "5e-324"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    {18.122100001201034, "18.122100001201034"},
    {9.5367431640625e-07, "9.5367431640625e-07"},
    {4.5, "4.5"},
    {1234567, "1234567"},
    {12345678.9, "12345678.9"},
    {0.000123456789, "0.000123456789"},
    {-2.5, "-2.5"},
};

struct FloatCase {
    float value;
    const char* text;
};
// Floats need their own overload: 108.05520629882812 is written as 108.05521, enough digits to
// find the same float again, where widening to double first would bring out the long form.
const FloatCase kFloats[] = {
    {0.1f, "0.1"},
    {40.0f, "40"},
    {3.14159f, "3.14159"},
    {1e-5f, "1e-05"},
    {100000.0f, "1e+05"},
    {16777216.0f, "16777216"},
    {1e10f, "1e+10"},
    {0.3f, "0.3"},
    {-2.5f, "-2.5"},
    {1.17549435e-38f, "1.1754944e-38"},
    {3.40282347e38f, "3.4028235e+38"},
    {108.05520629882812f, "108.05521"},
};

// In a given format (what the desktop's library writes).
struct FormatCase {
    double value;
    std::chars_format format;
    const char* text;
};
// With a format given, length no longer decides. Fixed writes 1e21 in full. General goes by the
// exponent: 0.0001 and 100000 stay fixed, while 1e-5 and 12345678.9 turn scientific.
const FormatCase kFormats[] = {
    {100000, std::chars_format::fixed, "100000"},
    {1e21, std::chars_format::fixed, "1000000000000000000000"},
    {1e-5, std::chars_format::fixed, "0.00001"},
    {0.001234, std::chars_format::fixed, "0.001234"},
    {12345678.9, std::chars_format::fixed, "12345678.9"},
    {0, std::chars_format::scientific, "0e+00"},
    {123456, std::chars_format::scientific, "1.23456e+05"},
    {2.5, std::chars_format::scientific, "2.5e+00"},
    {0.001234, std::chars_format::scientific, "1.234e-03"},
    {100000, std::chars_format::general, "100000"},
    {1e15, std::chars_format::general, "1e+15"},
    {1e-5, std::chars_format::general, "1e-05"},
    {0.0001, std::chars_format::general, "0.0001"},
    {12345678.9, std::chars_format::general, "1.23456789e+07"},
};

// Reading: what from_chars accepts, where it stops, and what it answers.
struct ReadCase {
    const char* text;
    std::errc ec;
    // Characters read, counted from the start of the text. A number out of range is still read to
    // its end, so 1e400 gives 5; invalid input gives 0.
    size_t used;
    // Compared on success only.
    double value;
};
// from_chars takes a leading minus but neither a plus sign nor white space. It stops at the first
// character that can't continue the number, so "-2.5e-3xyz" uses 7 characters and "0x10" just the
// zero.
const ReadCase kReads[] = {
    {"1.5", std::errc(), 3, 1.5},
    {"-2.5e-3xyz", std::errc(), 7, -2.5e-3},
    {".5", std::errc(), 2, 0.5},
    {"0x10", std::errc(), 1, 0},  // no hexadecimal in the general format
    {"1e400", std::errc::result_out_of_range, 5, 0},
    {"1e-400", std::errc::result_out_of_range, 6, 0},
    {"4e-320", std::errc(), 6, 4e-320},  // subnormal, but a value
    {"+1", std::errc::invalid_argument, 0, 0},
    {" 1", std::errc::invalid_argument, 0, 0},
    {"", std::errc::invalid_argument, 0, 0},
    {"-", std::errc::invalid_argument, 0, 0},
    {"abc", std::errc::invalid_argument, 0, 0},
};

}  // namespace

int main() {
    for (const DoubleCase& c : kDoubles)
        expect(write(c.value) == c.text, "to_chars(double) wrote " + write(c.value) + ", expected " + c.text);
    for (const FloatCase& c : kFloats)
        expect(write(c.value) == c.text, "to_chars(float) wrote " + write(c.value) + ", expected " + c.text);
    for (const FormatCase& c : kFormats) {
        // The fixed form can be far longer than the shortest one: the largest double has 309
        // digits before the point.
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, c.value, c.format);
        std::string text = r.ec == std::errc() ? std::string(buf, r.ptr) : "<error>";
        expect(text == c.text, "to_chars(double, format " + std::to_string(static_cast<int>(c.format)) + ") wrote " +
                                   text + ", expected " + c.text);
    }
    expect(write(std::numeric_limits<double>::infinity()) == "inf", "infinity");
    expect(write(std::nan("")) == "nan", "not a number");

    char tiny[3];
    // The text "0.125" needs five characters and the buffer has three.
    expect(std::to_chars(tiny, tiny + sizeof tiny, 0.125).ec == std::errc::value_too_large,
           "a buffer too small for the text is reported");

    for (const ReadCase& c : kReads) {
        double value = 0;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        // The end pointer is checked along with the error code, since callers continue parsing
        // from it.
        bool ok = r.ec == c.ec && static_cast<size_t>(r.ptr - c.text) == c.used && (c.ec != std::errc() || value == c.value);
        expect(ok, std::string("from_chars(\"") + c.text + "\")");
    }
    // Only the given range is read, even when more digits follow in memory.
    const char digits[] = "12345";
    double part = 0;
    // The range ends after two digits, so the result is 12 and the pointer stops at the 3.
    auto r = std::from_chars(digits, digits + 2, part);
    expect(r.ec == std::errc() && part == 12 && r.ptr == digits + 2, "from_chars reads only its range");

    // Every written value reads back to itself (a fixed sequence of bit patterns).
    uint64_t state = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < 20000; ++i) {
        // An xorshift generator: the same start gives the same patterns on each run, so a failure
        // can be repeated. The state must not be zero, because shifting and xoring zero yields
        // zero again.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double d;
        // Copies the raw bits, so the doubles spread over all exponents, tiny and huge ones
        // included.
        std::memcpy(&d, &state, sizeof d);
        // Infinities and NaNs are left out; a NaN never equals itself and would count as a
        // failure.
        if (!std::isfinite(d)) continue;
        std::string text = write(d);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Exact comparison is right here, because the shortest text is defined as one that leads
        // back to the same value.
        if (back != d) {
            expect(false, "round trip of " + text);
            // Stops at the first mismatch, so a broken conversion doesn't print thousands of
            // lines.
            break;
        }
        float f = static_cast<float>(d);
        // A double too large for a float has become infinite and is skipped. One too small has
        // become zero and is still checked.
        if (!std::isfinite(f)) continue;
        std::string ftext = write(f);
        float fback = 0;
        std::from_chars(ftext.data(), ftext.data() + ftext.size(), fback);
        if (fback != f) {
            expect(false, "round trip of float " + ftext);
            break;
        }
    }

    std::printf("%s: charconv in the browser build\n", failures ? "FAIL" : "ok");
    // A nonzero status tells the calling script that the run failed.
    return failures ? 1 : 0;
}
