/*
 * Checks two percent encoders for rating form bodies against fixed cases and against random bytes.
 * encodeFormValue encodes every byte except ASCII letters, digits, '-', '.' and '_', as %XX with
 * upper-case hex. encodeFieldDelimiters leaves GBK and spaces as found and encodes only the bytes
 * its cases list as able to end a field or change the next one. The random tests decode each
 * output with a local decoder and require the input back.
 */
#include "pages/encode_form_value.h"

#include <gtest/gtest.h>

#include <random>

namespace tesmira {
namespace {

TEST(EncodeFormValue, EncodesAsTheRatingFormExpects) {
    using namespace std::string_view_literals;
    // A byte following one of 0x7F or above is encoded even when it is a letter: 0x7F then 'A'
    // gives %7F%41, and 0xBA 'A' 0xC3 gives %BA%41%C3.
    const std::pair<std::string_view, std::string> cases[] = {
        {"abc", "abc"},
        {"a b", "a%20b"},
        {"x+y=1&z", "x%2By%3D1%26z"},
        {"~*", "%7E%2A"},
        {"Ab-9._", "Ab-9._"},
        {"\xBA\xC3\xC6\xC0", "%BA%C3%C6%C0"},
        {"abc\xBA\xC3", "abc%BA%C3"},
        {"\xBA\xC3\xC6\xC0!", "%BA%C3%C6%C0%21"},
        {"\x7F"
         "A",
         "%7F%41"},
        {"a\xBA", "a%BA"},
        {"\n\r", "%0A%0D"},
        {"", ""},
        {"\x81@", "%81%40"},            // a trail byte in the ASCII range
        {"\xBA\xC3\xC6", "%BA%C3%C6"},  // a lead byte left alone at the end
        {"\xBA"
         "A\xC3",
         "%BA%41%C3"},
        {"%'()!", "%25%27%28%29%21"},
        {"\0a"sv, "%00a"},
    };
    for (const auto& [input, output] : cases) {
        EXPECT_EQ(encodeFormValue(input), output) << output;
    }
}

// Turns each '%' and the two hex digits after it into one byte and copies every other byte. It
// expects each '%' to start such a triple, which holds here because both encoders encode '%'
// itself as %25.
std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(EncodeFormValue, AnyPercentDecoderGivesTheBytesBack) {
    // The fixed seed makes the 5000 random inputs the same on every run.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 5000; ++round) {
        std::string input;
        for (int n = length(random); n > 0; --n) {
            input += static_cast<char>(byte(random));
        }
        const std::string encoded = encodeFormValue(input);
        ASSERT_EQ(percentDecode(encoded), input);
        // Each byte becomes at most three characters, as %XX.
        ASSERT_LE(encoded.size(), input.size() * 3);
        ASSERT_EQ(encoded.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-_%"),
                  std::string::npos);
    }
}

// A value from the rating page keeps its bytes, GBK included, but can no
// longer add a field of its own or change the meaning of the next one.
TEST(EncodeFieldDelimiters, EncodesOnlyWhatWouldChangeTheFields) {
    using namespace std::string_view_literals;
    const std::pair<std::string_view, std::string> cases[] = {
        {"plain_nick-1.0", "plain_nick-1.0"},
        {"a&rates1001=-1", "a%26rates1001%3D-1"},
        {"100%+#tag", "100%25%2B%23tag"},
        {"\xBF\xEC\xC0\xD6 a", "\xBF\xEC\xC0\xD6 a"},  // GBK and a space as found
        {"\x81@\x81~", "\x81@\x81~"},                  // trail bytes in the ASCII range
        {"line\r\nbreak\x7F\0"sv, "line%0D%0Abreak%7F%00"},
        {"", ""},
    };
    for (const auto& [input, output] : cases) {
        EXPECT_EQ(encodeFieldDelimiters(input), output) << output;
    }
}

TEST(EncodeFieldDelimiters, APercentDecoderGivesTheBytesBack) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 5000; ++round) {
        std::string input;
        // Lengths cycle through 0 to 29 with the round, so the empty input comes up every 30
        // rounds.
        for (int n = round % 30; n > 0; --n) {
            input += static_cast<char>(byte(random));
        }
        const std::string encoded = encodeFieldDelimiters(input);
        ASSERT_EQ(percentDecode(encoded), input);
        ASSERT_EQ(encoded.find_first_of("&=+#"), std::string::npos);
    }
}

}  // namespace
}  // namespace tesmira
