/*
 * Checks the INI reader and writer against the Windows profile functions: readProfileString,
 * profileSectionNames and writeProfileString work on GBK files, on UTF-16 of either byte order and
 * on UTF-8 with a byte-order mark. Each test puts bytes on disk with replaceFile in a fresh
 * temporary directory, then compares values, section lists or the exact bytes readFileOrEmpty
 * returns. The helpers build UTF-16 and UTF-8 files directly from code units, so tests can hold
 * characters GBK lacks and units that are no character. Writes must keep the file's encoding and
 * every untouched byte, and are refused when they cannot.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "settings/settings_file.h"
#include "support/gbk_text.h"
#include "support/temporary_directory.h"
#include "support/write_protection.h"
#include "text/gbk_conversion.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

class ProfileFile : public testing::Test {
protected:
    test::TemporaryDirectory directory;
    // The fixture never creates this file; a test that sees every write refused checks that it
    // still does not exist.
    fs::path file = directory.path() / "Config.ini";
};

// A file as Windows Notepad saves it as "Unicode": UTF-16 with a byte-order
// mark, written from the code units themselves, so that a test can hold
// characters GBK lacks and units that are no character.
std::string utf16File(std::u16string_view text, Utf16Order order) {
    const bool little = order == Utf16Order::littleEndian;
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        // Each unit is split into its two bytes and written in the chosen order, with no
        // conversion, so a surrogate half passes as it stands; 0x2665 becomes 65 26 little-endian
        // and 26 65 big-endian.
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}
std::string littleEndianFile(std::u16string_view text) {
    return utf16File(text, Utf16Order::littleEndian);
}
std::string bigEndianFile(std::u16string_view text) {
    return utf16File(text, Utf16Order::bigEndian);
}
// UTF-8 with a byte-order mark; the test's literals are UTF-8.
std::string utf8File(std::string_view text) {
    // The text follows the three-byte mark as it stands, so bytes that are no UTF-8 survive into
    // the file.
    return "\xEF\xBB\xBF" + std::string(text);
}

constexpr char16_t loneSurrogate = 0xD83D;  // the first half of an emoji, alone

// A file as the Windows functions write and hand edits leave it.
TEST_F(ProfileFile, ReadsFilesAsTheWindowsFunctionsDo) {
    // The file has a comment line, spaces around a key and its value, an empty value, a blank
    // line, a double-byte section name, and spaces inside a header's brackets.
    ASSERT_TRUE(
        replaceFile(file,
                    "; settings\r\n[Shop]\r\nDays = 7 \r\nempty=\r\n\r\n[\xB5\xEA\xD6\xF7]\r\n"
                    "key=\xBA\xC3\xC6\xC0\r\n[ spaced ]\r\nk=v\r\n"));
    struct Case {
        std::string_view section, key;
        std::string value;
    };
    // A missing key, a missing section and an empty value all read as an empty string, so a caller
    // cannot tell them apart; the spaces inside "[ spaced ]" are trimmed from the name.
    const Case cases[] = {
        {"Shop", "Days", "7"}, {"SHOP", "days", "7"},  // names match without regard to case
        {"Shop", "empty", ""}, {"Shop", "missing", ""},
        {"Other", "Days", ""}, {"\xB5\xEA\xD6\xF7", "KEY", "\xBA\xC3\xC6\xC0"},
        {"spaced", "k", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readProfileString(file, c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    // A file that does not exist reads the same way, with no error.
    EXPECT_EQ(readProfileString(directory.path() / "missing.ini", "Shop", "Days"), "");
}

TEST_F(ProfileFile, WritesKeepEverythingElseOfTheFile) {
    ASSERT_TRUE(writeProfileString(file, "a", "k", "1"));
    ASSERT_TRUE(writeProfileString(file, "b", "k", "2"));
    // The match ignores case, so this replaces the value under [a] instead of adding a section,
    // and the file keeps the first spelling.
    ASSERT_TRUE(writeProfileString(file, "A", "K", "3"));  // the same section and key as a/k
    EXPECT_EQ(readProfileString(file, "a", "k"), "3");
    EXPECT_EQ(readProfileString(file, "b", "k"), "2");
    EXPECT_EQ(profileSectionNames(file), (std::vector<std::string>{"a", "b"}));
    // The layout the Windows functions write themselves.
    EXPECT_EQ(readFileOrEmpty(file), "[a]\r\nk=3\r\n[b]\r\nk=2\r\n");
}

TEST_F(ProfileFile, AValueStaysOnOneLine) {
    // Every line break becomes a single space, with a CRLF pair counting as one, so the text after
    // a break cannot start a header or a key of its own.
    ASSERT_TRUE(writeProfileString(file, "1001", "k", "first\r\nsecond\n[1002]\rk=x"));
    EXPECT_EQ(readProfileString(file, "1001", "k"), "first second [1002] k=x");
    EXPECT_EQ(profileSectionNames(file), std::vector<std::string>{"1001"})
        << "a line of the text must not become a section";
    // The 8-byte value holds a zero after "cut", and only the bytes before it are kept.
    ASSERT_TRUE(writeProfileString(file, "1001", "k", std::string("cut\0here", 8)));
    EXPECT_EQ(readProfileString(file, "1001", "k"), "cut");
}

TEST_F(ProfileFile, SectionNamesThatWouldBreakTheLayoutAreRefused) {
    using namespace std::string_view_literals;
    // Each name would open or close a header early, split the header line, or leave the name
    // empty; each is refused before the file is touched, and a read under it finds nothing.
    for (const std::string_view section : {"1]2"sv, "[1"sv, "1\n2"sv, "1\r"sv,
                                           "1\0"
                                           "2"sv,
                                           ""sv}) {
        EXPECT_FALSE(isValidSectionName(section));
        EXPECT_FALSE(writeProfileString(file, section, "k", "v"));
        EXPECT_EQ(readProfileString(file, section, "k"), "");
    }
    // With every write refused, the file was never created.
    EXPECT_FALSE(fs::exists(file));
    // A long run of digits holds none of those bytes, so it is valid.
    EXPECT_TRUE(isValidSectionName("3100000000000001"));
}

TEST_F(ProfileFile, LongValuesReadBackCutAsByTheWindowsBuffer) {
    const std::string value(20000, 'x');
    ASSERT_TRUE(writeProfileString(file, "a", "k", value));
    // The whole 20000-byte value is written, but a read returns only its first 10239 bytes.
    EXPECT_EQ(readProfileString(file, "a", "k"), value.substr(0, 10239));
}

TEST_F(ProfileFile, AFileThatCannotBeReadIsNotOverwritten) {
    ASSERT_TRUE(writeProfileString(file, "other", "k", "keep me"));
    {
        // While this protection is in scope the write fails; after the block ends, the earlier
        // section still reads and nothing of the refused write is there.
        const test::WriteProtection unreadable(file, fs::perms::owner_write);
        EXPECT_FALSE(writeProfileString(file, "mine", "k", "v"));
    }
    EXPECT_EQ(readProfileString(file, "other", "k"), "keep me");
    EXPECT_EQ(readProfileString(file, "mine", "k"), "");
}

// Windows Notepad saves a file as "Unicode" (UTF-16 with a byte-order mark)
// or as UTF-8 with a byte-order mark: it is read whole, its first section
// too, and written back in its own encoding, every other section with it.
TEST_F(ProfileFile, AUnicodeFileIsReadAndWrittenBackInItsOwnEncoding) {
    const std::string shop = test::gbk("星光小店"), other = test::gbk("隔壁小铺");
    const std::string key = test::gbk("自动评价时间");
    const std::string text =
        "[" + other + "]\r\n" + key + "=9\r\n[" + shop + "]\r\n" + key + "=7\r\n";
    using Convert = std::function<std::optional<std::string>(std::string_view)>;
    struct Case {
        const char* name;
        std::string byteOrderMark;
        Convert fromGbk, toGbk;
    };
    // Binding the byte order into a pair of converters lets the UTF-16 cases share one Convert
    // type with the UTF-8 functions.
    const auto utf16 = [](Utf16Order order) {
        return std::pair<Convert, Convert>{
            [order](std::string_view t) { return utf16FromGbk(t, order); },
            [order](std::string_view t) { return gbkFromUtf16(t, order); }};
    };
    const auto [littleFrom, littleTo] = utf16(Utf16Order::littleEndian);
    const auto [bigFrom, bigTo] = utf16(Utf16Order::bigEndian);
    for (const Case& c : {Case{"UTF-16 little-endian", "\xFF\xFE", littleFrom, littleTo},
                          Case{"UTF-16 big-endian", "\xFE\xFF", bigFrom, bigTo},
                          Case{"UTF-8", "\xEF\xBB\xBF", utf8FromGbk, gbkFromUtf8}}) {
        // The GBK text is converted into the case's encoding and written after that encoding's
        // mark.
        ASSERT_TRUE(replaceFile(file, c.byteOrderMark + *c.fromGbk(text)));
        EXPECT_EQ(readProfileString(file, other, key), "9") << c.name;
        EXPECT_EQ(readProfileString(file, shop, key), "7") << c.name;
        // The first section is listed under its own name, so the mark was not read as part of its
        // header.
        EXPECT_EQ(profileSectionNames(file), (std::vector<std::string>{other, shop})) << c.name;

        ASSERT_TRUE(writeProfileString(file, shop, key, "3")) << c.name;
        const std::string bytes = readFileOrEmpty(file);
        ASSERT_TRUE(bytes.starts_with(c.byteOrderMark)) << c.name;
        // The text after the mark, turned back into GBK, matches the original except for the one
        // edited value.
        EXPECT_EQ(c.toGbk(std::string_view(bytes).substr(c.byteOrderMark.size())),
                  "[" + other + "]\r\n" + key + "=9\r\n[" + shop + "]\r\n" + key + "=3\r\n")
            << c.name;
    }
}

// Files that sellers copy from the program's Windows version: saved by an
// editor in Unicode with characters GBK lacks, padded with zero bytes after
// a power cut, or edited by hand.
TEST_F(ProfileFile, ReadsFilesFromWindowsAsTheWindowsFunctionsDo) {
    using test::gbk;
    // This key appears bare on one line and then with "=" on the next; the bare line comes first,
    // so the read finds it and returns an empty value.
    const std::string time = gbk("自动评价时间");
    // The explicit length of 24 (10 bytes of [a], 4 zeros, 10 bytes of [b]) keeps the zeros, which
    // a string built from the literal alone would stop at.
    const std::string padded = std::string("[a]\r\nk=1\r\n\0\0\0\0[b]\r\nk=2\r\n", 24);
    struct Case {
        const char* what;
        std::string bytes, section, key, value;
    };
    // A character GBK lacks reads as one "?", whether it takes one UTF-16 unit or two, is an
    // unpaired surrogate, or is a byte that is no UTF-8. A zero byte ends the value it is in but
    // not the file. At the cut, 10238 x's plus a two-byte character make 10240 bytes, past 10239,
    // so the character is dropped whole; 10237 plus two make exactly 10239, so it stays.
    const Case cases[] = {
        {"UTF-16 LE, a character GBK lacks in a comment",
         littleEndianFile(u"; \u2665 notes\r\n[a]\r\nk=7\r\n"), "a", "k", "7"},
        {"UTF-16 BE, a character GBK lacks in the value", bigEndianFile(u"[a]\r\nk=a\u2022b\r\n"),
         "a", "k", "a?b"},
        {"UTF-16 LE, an emoji of two units in the value",
         littleEndianFile(u"[a]\r\nk=x\U0001F600y\r\n"), "a", "k", "x?y"},
        {"UTF-8, an emoji in the value", utf8File("[a]\r\nk=x😀y\r\n"), "a", "k", "x?y"},
        {"UTF-8, Chinese beside a section GBK cannot name",
         utf8File("[♥]\r\nk=1\r\n[店]\r\nk=质量差\r\n"), gbk("店"), "k", gbk("质量差")},
        {"UTF-16 LE, an unpaired surrogate in the value",
         littleEndianFile(u"[a]\r\nk=x" + std::u16string(1, loneSurrogate) + u"y\r\n"), "a", "k",
         "x?y"},
        {"UTF-8, a byte that is no UTF-8 in the value",
         utf8File("[a]\r\nk=x\xFF"
                  "y\r\n"),
         "a", "k", "x?y"},
        {"the section \"?\" is not a section named with a character GBK lacks",
         littleEndianFile(u"[\u2665]\r\nk=1\r\n"), "?", "k", ""},
        {"double quotes", "[a]\r\nk=\"7\"\r\n", "a", "k", "7"},
        {"single quotes", "[a]\r\nk='7'\r\n", "a", "k", "7"},
        {"a preset in quotes", "[a]\r\n" + gbk("差评内容") + "=\"" + gbk("质量差") + "\"\r\n", "a",
         gbk("差评内容"), gbk("质量差")},
        {"a preset in quotes, UTF-16", littleEndianFile(u"[a]\r\n差评内容=\"质量差\"\r\n"), "a",
         gbk("差评内容"), gbk("质量差")},
        {"an entry before the padding", padded, "a", "k", "1"},
        {"a section after the padding", padded, "b", "k", "2"},
        {"a zero byte inside a value",
         std::string("[a]\r\nk=12\0"
                     "34\r\n",
                     12),
         "a", "k", "12"},
        {"a section after a zero unit of UTF-16",
         littleEndianFile(u"[a]\r\nk=1\r\n" + std::u16string(1, u'\0') + u"[b]\r\nk=2\r\n"), "b",
         "k", "2"},
        {"a key after zeros that ended the line before it",
         std::string("[a]\r\nj=1\0\0\0\r\nk=2\r\n", 19), "a", "k", "2"},
        {"a key alone on its line hides a later one", "[a]\r\n" + time + "\r\n" + time + "=7\r\n",
         "a", time, ""},
        {"a header's name runs to its last bracket", "[abc]x]\r\nk=1\r\n", "abc]x", "k", "1"},
        {"a double-byte character across the cut is left out",
         "[a]\r\nk=" + std::string(10238, 'x') + gbk("好") + "\r\n", "a", "k",
         std::string(10238, 'x')},
        {"a double-byte character that ends at the cut stays",
         "[a]\r\nk=" + std::string(10237, 'x') + gbk("好") + "yy\r\n", "a", "k",
         std::string(10237, 'x') + gbk("好")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(replaceFile(file, c.bytes));
        EXPECT_EQ(readProfileString(file, c.section, c.key), c.value) << c.what;
    }
}

TEST_F(ProfileFile, ListsSectionsAsTheWindowsFunctionsDo) {
    using test::gbk;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    // Names are converted the way values are: a character GBK lacks or an emoji becomes one "?",
    // and a header runs to its last bracket. Zeros between headers hide neither section, and the
    // 12-byte length keeps the two zeros.
    const Case cases[] = {
        {"UTF-16, a character GBK lacks in a name",
         littleEndianFile(u"[\u2665店]\r\n[b]\r\n"),
         {"?" + gbk("店"), "b"}},
        {"UTF-8, an emoji in a name", utf8File("[a😀]\r\n[b]\r\n"), {"a?", "b"}},
        {"a header with a second bracket", "[abc]x]\r\n", {"abc]x"}},
        {"the sections before and after the padding",
         std::string("[a]\r\n\0\0"
                     "[b]\r\n",
                     12),
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(replaceFile(file, c.bytes));
        EXPECT_EQ(profileSectionNames(file), c.names) << c.what;
    }
}

// A save changes one line in the file's own encoding and keeps every other
// byte, the characters GBK lacks (or that are no characters) included; a
// padded file is saved without its padding, and with what followed it.
TEST_F(ProfileFile, SavesIntoFilesFromWindowsAsTheWindowsFunctionsDo) {
    using test::gbk;
    const std::string time = gbk("自动评价时间");
    const std::u16string lone(1, loneSurrogate);
    struct Case {
        const char* what;
        std::string before, section, key, value, after;
    };
    // The expected bytes show untouched lines kept as they were, including characters GBK lacks,
    // unpaired surrogates and bytes that are no UTF-8. Writing "?" makes a new section instead of
    // matching [♥], and zeros are dropped. A line cut short by zeros is ended with a line break,
    // and a bare key takes the value in place with its trailing spaces gone.
    const Case cases[] = {
        {"UTF-16 LE: a value, with a character GBK lacks and an emoji on other lines",
         littleEndianFile(u"; \u2665\r\n[a]\r\nk=7\r\nz=\U0001F600\r\n"), "a", "k", "3",
         littleEndianFile(u"; \u2665\r\n[a]\r\nk=3\r\nz=\U0001F600\r\n")},
        {"UTF-16 BE: a new key with a Chinese value", bigEndianFile(u"[a]\r\nk=\u2022\r\n"), "a",
         gbk("差评内容"), gbk("质量差"), bigEndianFile(u"[a]\r\nk=\u2022\r\n差评内容=质量差\r\n")},
        {"UTF-8: a new section after a last line without a line break", utf8File("[♥]\r\nk=😀"),
         gbk("店"), "k", "1", utf8File("[♥]\r\nk=😀\r\n[店]\r\nk=1\r\n")},
        {"UTF-16: the section \"?\" is a section of its own",
         littleEndianFile(u"[\u2665]\r\nk=1\r\n"), "?", "k", "2",
         littleEndianFile(u"[\u2665]\r\nk=1\r\n[?]\r\nk=2\r\n")},
        {"UTF-16: a value GBK could not read is replaced", littleEndianFile(u"[a]\r\nk=\u2665\r\n"),
         "a", "k", "x", littleEndianFile(u"[a]\r\nk=x\r\n")},
        {"UTF-16: an unpaired surrogate on another line",
         littleEndianFile(u"[a]\r\nj=" + lone + u"\r\n"), "a", "k", "1",
         littleEndianFile(u"[a]\r\nj=" + lone + u"\r\nk=1\r\n")},
        {"UTF-8: bytes that are no UTF-8 on another line", utf8File("[a]\r\nj=\xFF\xC3\r\n"), "a",
         "k", "1", utf8File("[a]\r\nj=\xFF\xC3\r\nk=1\r\n")},
        {"GBK: a padded file is saved clean",
         std::string("[a]\r\nk=1\r\n\0\0\0\0[b]\r\nk=2\r\n", 24), "b", "k", "3",
         "[a]\r\nk=1\r\n[b]\r\nk=3\r\n"},
        {"GBK: padding in the middle of the last line", std::string("[a]\r\nk=1\0\0\0", 11), "a",
         "j", "2", "[a]\r\nk=1\r\nj=2\r\n"},
        {"UTF-16: a padded file is saved clean",
         littleEndianFile(u"[a]\r\nk=1\r\n" + std::u16string(2, u'\0')), "a", "k", "2",
         littleEndianFile(u"[a]\r\nk=2\r\n")},
        {"a key alone on its line becomes key=value", "[a]\r\n" + time + "\r\n" + time + "=7\r\n",
         "a", time, "3", "[a]\r\n" + time + "=3\r\n" + time + "=7\r\n"},
        {"UTF-16: a key alone on its line becomes key=value",
         littleEndianFile(u"[a]\r\n自动评价时间  \r\n"), "a", time, "3",
         littleEndianFile(u"[a]\r\n自动评价时间=3\r\n")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(replaceFile(file, c.before));
        EXPECT_TRUE(writeProfileString(file, c.section, c.key, c.value)) << c.what;
        EXPECT_EQ(readFileOrEmpty(file), c.after) << c.what;
        // Reading back shows that the edited line parses to the value just written.
        EXPECT_EQ(readProfileString(file, c.section, c.key), c.value) << c.what;
    }
}

// Config.ini as a power cut left it, zero bytes between two shops' sections
// or after the last: both shops read their thresholds, before and after a
// third shop's save, which loses neither section.
TEST_F(ProfileFile, ZeroBytesHideNoSectionAndASaveLosesNone) {
    using test::gbk;
    const std::string time = gbk("自动评价时间");
    const std::string first = "[" + gbk("甲店") + "]\r\n" + time + "=8\r\n";
    const std::string second = "[" + gbk("乙店") + "]\r\n" + time + "=9\r\n";
    const std::string zeros(3, '\0');
    // The same three zeros go between the sections, before the CRLF that ends the first section's
    // value (the first section minus its last two bytes), or after everything.
    const std::pair<const char*, std::string> files[] = {
        {"between the sections", first + zeros + second},
        {"at the end of a value", first.substr(0, first.size() - 2) + zeros + "\r\n" + second},
        {"after the last section", first + second + zeros},
    };
    for (const auto& [where, bytes] : files) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(replaceFile(file, bytes));
        EXPECT_EQ(readProfileString(file, gbk("甲店"), time), "8");
        EXPECT_EQ(readProfileString(file, gbk("乙店"), time), "9");
        // This save adds a section while rewriting the whole file, and the reads after it must
        // still find both earlier values.
        ASSERT_TRUE(writeProfileString(file, gbk("丙店"), time, "3"));
        EXPECT_EQ(readProfileString(file, gbk("甲店"), time), "8");
        EXPECT_EQ(readProfileString(file, gbk("乙店"), time), "9");
        EXPECT_EQ(readProfileString(file, gbk("丙店"), time), "3");
        // The saved file holds no zeros, wherever the three were placed.
        EXPECT_EQ(readFileOrEmpty(file), first + second + "[" + gbk("丙店") + "]\r\n" + time + "=3\r\n")
            << "saved clean, with every section";
    }
}

// A save that could not keep the rest of the file whole is refused: the file
// stays as it was, byte for byte, and still reads.
TEST_F(ProfileFile, SavesThatWouldDamageTheFileAreRefused) {
    struct Case {
        const char* what;
        std::string bytes, section, key, value;
    };
    // A trailing byte gives the UTF-16 file an odd length, and a lone 0xFF byte has no Unicode
    // form to write into a Unicode file.
    const Case cases[] = {
        {"UTF-16 with a stray byte at its end", littleEndianFile(u"[a]\r\nk=1\r\n") + "j", "a", "j",
         "2"},
        {"a value with no Unicode form, into UTF-16", littleEndianFile(u"[a]\r\nk=1\r\n"), "a", "j",
         "\xFF"},
        {"a section with no Unicode form, into UTF-8 where it would match a character GBK lacks",
         utf8File("[a]\r\nk=1\r\n[♥]\r\nk=1\r\n"), "\xFF", "k", "2"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(replaceFile(file, c.bytes));
        EXPECT_FALSE(writeProfileString(file, c.section, c.key, c.value)) << c.what;
        // After each refusal the bytes on disk match the originals exactly, and section a still
        // reads.
        EXPECT_EQ(readFileOrEmpty(file), c.bytes) << c.what;
        EXPECT_EQ(readProfileString(file, "a", "k"), "1") << c.what;
    }
}

}  // namespace
}  // namespace tesmira
