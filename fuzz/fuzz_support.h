// Small helpers shared by the fuzz targets: turning the fuzzer's bytes into
// the texts a window would hand to the core, and failing loudly when a
// property does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace dosivane::fuzz {

// Aborts with a message, so that libFuzzer records the input as a crash.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "property violated: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void Check(bool holds, const char* what, std::string_view detail = {})
{
    if (!holds) {
        Fail(what, detail);
    }
}

// Whether a failure's message is `expected`. what() is a C string, so a
// message whose text holds a zero byte is compared up to that byte.
inline bool HasMessage(const std::exception& failure, const std::string& expected)
{
    return std::strcmp(failure.what(), expected.c_str()) == 0;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at '\n' into exactly `count` fields: missing fields are
// empty, anything after the last separator that is used stays in the last field.
inline std::vector<std::string> SplitFields(std::string_view input, std::size_t count)
{
    std::vector<std::string> fields;
    while (fields.size() + 1 < count) {
        const auto end = input.find('\n');
        if (end == std::string_view::npos) {
            break;
        }
        fields.emplace_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    fields.emplace_back(input);
    fields.resize(count);
    return fields;
}

// The two decimal marks a pupil's regional settings give in practice.
inline char MarkFromField(std::string_view field)
{
    return field == "," ? ',' : '.';
}

} // namespace dosivane::fuzz
