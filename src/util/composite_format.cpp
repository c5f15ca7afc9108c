/*
 * Fills numbered placeholders in a text with arguments, with optional padding and number formats.
 * formatArgsInto scans the text once, copying plain characters and handing each braced item to
 * parseItem. An item that cannot be filled stays in the output as written, so a faulty text still
 * yields a readable result. placeholdersFit walks a text by the same rules without writing
 * anything, so the two scans have to change together.
 */
#include "util/composite_format.h"

#include <cstdlib>

#include "platform/engine/log.h"
#include "util/number_format.h"

namespace slopes {

namespace {

std::string render(const FormatArg& arg, std::string_view format) {
    if (const auto* i = std::get_if<int64_t>(&arg.value)) return formatNumber(*i, format);
    if (const auto* d = std::get_if<double>(&arg.value)) return formatNumber(*d, format);
    // A string argument ignores the format part.
    return std::string(std::get<std::string_view>(arg.value));
}

// "{index[,align][:format]}" without its braces; false when it is not one.
bool parseItem(std::string_view item, size_t& index, int& align, std::string_view& format) {
    const size_t colon = item.find(':');
    format = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    // Cutting at the colon first keeps commas inside a format, as in "{0:#,0}", from being read as
    // an alignment.
    std::string_view head = item.substr(0, colon);
    const size_t comma = head.find(',');
    std::string_view digits = head.substr(0, comma);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    // Two digits at most, so indices end at 99 and the sum below cannot overflow. Spaces are
    // accepted after the index but not before it.
    if (digits.empty() || digits.size() > 2) return false;
    index = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        index = index * 10 + static_cast<size_t>(c - '0');
    }
    align = 0;
    if (comma != std::string_view::npos) {
        std::string_view a = head.substr(comma + 1);
        while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
        bool negative = !a.empty() && a.front() == '-';
        if (negative) a.remove_prefix(1);
        if (a.empty() || a.size() > 3) return false;
        for (char c : a) {
            if (c < '0' || c > '9') return false;
            align = align * 10 + (c - '0');
        }
        // The sign is kept for the caller, where negative means padding on the right.
        if (negative) align = -align;
    }
    return true;
}

}  // namespace

std::string formatArgs(std::string_view text, std::initializer_list<FormatArg> args) {
    std::string out;
    formatArgsInto(out, text, args);
    return out;
}

void formatArgsInto(std::string& out, std::string_view text, std::initializer_list<FormatArg> args) {
    // text and the string arguments must not view out's own buffer, because it is cleared before
    // they are read.
    out.clear();
    out.reserve(text.size() + 16);
    bool bad = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled brace stands for one literal brace, so "{{0}}" comes out as "{0}" and takes no
        // argument.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        // A single closing brace outside an item also lands here and is copied as plain text.
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t end = text.find('}', i);
        if (end == std::string_view::npos) {
            out += text.substr(i);
            bad = true;
            break;
        }
        size_t index = 0;
        int align = 0;
        std::string_view format;
        // With two arguments, "{2}" is copied through with its braces, and the scan resumes after
        // it.
        if (!parseItem(text.substr(i + 1, end - i - 1), index, align, format) || index >= args.size()) {
            out += text.substr(i, end - i + 1);
            bad = true;
            i = end;
            continue;
        }
        // Written in place, then padded: a word is not copied on its way.
        const size_t from = out.size();
        const FormatArg& arg = *(args.begin() + index);
        if (const auto* word = std::get_if<std::string_view>(&arg.value)) out.append(*word);
        else out += render(arg, format);
        const size_t width = static_cast<size_t>(std::abs(align));
        const size_t size = out.size() - from;
        // For the value 42, "{0,5}" puts three spaces before it and "{0,-5}" three after. Longer
        // values are not cut. The width counts bytes.
        if (size < width) {
            if (align > 0) out.insert(from, width - size, ' ');
            else out.append(width - size, ' ');
        }
        i = end;
    }
    // One warning per call, however many items failed.
    if (bad) engine::log::warning("text \"" + std::string(text) + "\" has a placeholder with no argument");
}

bool placeholdersFit(std::string_view text, size_t argumentCount) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            ++i;
            continue;
        }
        if (c != '{') continue;
        const size_t end = text.find('}', i);
        size_t index = 0;
        int align = 0;
        std::string_view format;
        // "{0} of {1}" with one argument fails, since index 1 is out of range. Arguments the text
        // does not use are no failure.
        if (end == std::string_view::npos || !parseItem(text.substr(i + 1, end - i - 1), index, align, format) ||
            index >= argumentCount)
            return false;
        i = end;
    }
    return true;
}

}  // namespace slopes
