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
    fs::path file = directory.path() / "Config.ini";
};

// A file as the Windows functions write and hand edits leave it.
TEST_F(ProfileFile, ReadsFilesAsTheWindowsFunctionsDo) {
    ASSERT_TRUE(
        replaceFile(file,
                    "; settings\r\n[Shop]\r\nDays = 7 \r\nempty=\r\n\r\n[\xB5\xEA\xD6\xF7]\r\n"
                    "key=\xBA\xC3\xC6\xC0\r\n[ spaced ]\r\nk=v\r\n"));
    struct Case {
        std::string_view section, key;
        std::string value;
    };
    const Case cases[] = {
        {"Shop", "Days", "7"}, {"SHOP", "days", "7"},  // names match without regard to case
        {"Shop", "empty", ""}, {"Shop", "missing", ""},
        {"Other", "Days", ""}, {"\xB5\xEA\xD6\xF7", "KEY", "\xBA\xC3\xC6\xC0"},
        {"spaced", "k", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readProfileString(file, c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    EXPECT_EQ(readProfileString(directory.path() / "missing.ini", "Shop", "Days"), "");
}

TEST_F(ProfileFile, WritesKeepEverythingElseOfTheFile) {
    ASSERT_TRUE(writeProfileString(file, "a", "k", "1"));
    ASSERT_TRUE(writeProfileString(file, "b", "k", "2"));
    ASSERT_TRUE(writeProfileString(file, "A", "K", "3"));  // the same section and key as a/k
    EXPECT_EQ(readProfileString(file, "a", "k"), "3");
    EXPECT_EQ(readProfileString(file, "b", "k"), "2");
    EXPECT_EQ(profileSectionNames(file), (std::vector<std::string>{"a", "b"}));
    // The layout the Windows functions write themselves.
    EXPECT_EQ(readFileOrEmpty(file), "[a]\r\nk=3\r\n[b]\r\nk=2\r\n");
}

TEST_F(ProfileFile, AValueStaysOnOneLine) {
    ASSERT_TRUE(writeProfileString(file, "1001", "k", "first\r\nsecond\n[1002]\rk=x"));
    EXPECT_EQ(readProfileString(file, "1001", "k"), "first second [1002] k=x");
    EXPECT_EQ(profileSectionNames(file), std::vector<std::string>{"1001"})
        << "a line of the text must not become a section";
    ASSERT_TRUE(writeProfileString(file, "1001", "k", std::string("cut\0here", 8)));
    EXPECT_EQ(readProfileString(file, "1001", "k"), "cut");
}

TEST_F(ProfileFile, SectionNamesThatWouldBreakTheLayoutAreRefused) {
    using namespace std::string_view_literals;
    for (const std::string_view section : {"1]2"sv, "[1"sv, "1\n2"sv, "1\r"sv,
                                           "1\0"
                                           "2"sv,
                                           ""sv}) {
        EXPECT_FALSE(isValidSectionName(section));
        EXPECT_FALSE(writeProfileString(file, section, "k", "v"));
        EXPECT_EQ(readProfileString(file, section, "k"), "");
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(isValidSectionName("3100000000000001"));
}

TEST_F(ProfileFile, LongValuesReadBackCutAsByTheWindowsBuffer) {
    const std::string value(20000, 'x');
    ASSERT_TRUE(writeProfileString(file, "a", "k", value));
    EXPECT_EQ(readProfileString(file, "a", "k"), value.substr(0, 10239));
}

TEST_F(ProfileFile, AFileThatCannotBeReadIsNotOverwritten) {
    ASSERT_TRUE(writeProfileString(file, "other", "k", "keep me"));
    {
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
        ASSERT_TRUE(replaceFile(file, c.byteOrderMark + *c.fromGbk(text)));
        EXPECT_EQ(readProfileString(file, other, key), "9") << c.name;
        EXPECT_EQ(readProfileString(file, shop, key), "7") << c.name;
        EXPECT_EQ(profileSectionNames(file), (std::vector<std::string>{other, shop})) << c.name;

        ASSERT_TRUE(writeProfileString(file, shop, key, "3")) << c.name;
        const std::string bytes = readFileOrEmpty(file);
        ASSERT_TRUE(bytes.starts_with(c.byteOrderMark)) << c.name;
        EXPECT_EQ(c.toGbk(std::string_view(bytes).substr(c.byteOrderMark.size())),
                  "[" + other + "]\r\n" + key + "=9\r\n[" + shop + "]\r\n" + key + "=3\r\n")
            << c.name;
    }
}

// Files the reader cannot take whole are never rewritten: the save fails and
// the file stays as it was, byte for byte.
TEST_F(ProfileFile, AFileThatCannotBeTakenWholeIsLeftAsItIs) {
    const std::string zeroByte = std::string("[a]\r\nk=1\r\n\0junk\r\n[b]\r\nk=2\r\n", 27);
    const std::string notGbk =
        "\xFF\xFE" + std::string("[\0a\0]\0\r\0\n\0k\0=\0\x3D\xD8\x00\xDE", 18);
    struct Case {
        const char* what;
        std::string bytes;
        std::string valueOfB;  // what a read still finds
    };
    for (const Case& c :
         {Case{"a zero byte", zeroByte, "2"}, Case{"UTF-16 with a character GBK lacks", notGbk, ""},
          Case{"UTF-8 with a character GBK lacks", "\xEF\xBB\xBF[a]\r\nk=\xF0\x9F\x98\x80\r\n",
               ""}}) {
        ASSERT_TRUE(replaceFile(file, c.bytes));
        EXPECT_EQ(readProfileString(file, "b", "k"), c.valueOfB)
            << c.what << ": the sections after a zero byte are still read";
        EXPECT_FALSE(writeProfileString(file, "new", "k", "v")) << c.what;
        EXPECT_EQ(readFileOrEmpty(file), c.bytes) << c.what;
    }
}

}  // namespace
}  // namespace tesmira