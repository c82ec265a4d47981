// The INI text as the Windows functions read double-byte names, and edits
// that touch one line and leave every other byte of the file alone.

#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include "support/gbk_text.h"

namespace tesmira {
namespace {

using test::gbk;

// Characters whose second GBK byte is an ASCII "[", "]" or letter.
const std::string yue = "\x8E\x5B";    // 嶽: its trail byte is "["
const std::string lu = "\x8F\x5D";     // 廬: its trail byte is "]"
const std::string shang = "\x81\x41";  // 丄: its trail byte is "A"
const std::string hao = "\x81\x61";    // 乤: its trail byte is "a"

TEST(IniText, NamesAreComparedCharacterByCharacter) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"Shop", "SHOP", true},
        {" shop ", "shop", true},  // the spaces around a name are no part of it
        {shang, hao, false},       // one trail byte an upper-case A, the other a lower-case a
        {gbk("小") + shang, gbk("小") + shang, true},
        {"a" + shang, "A" + shang, true},
        {yue,
         "\x8E"
         "[",
         true},  // the same bytes
        {yue + "x", yue, false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameIniName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(IniText, OnlyAWholeBracketOrALineBreakMakesANameUnusable) {
    using namespace std::string_view_literals;
    const std::pair<std::string, bool> cases[] = {
        {gbk("小") + yue + gbk("店"), true},
        {lu + gbk("山"), true},
        {shang, true},
        {"3100000000000001", true},
        {"a=b", true},
        {"1]2", false},
        {"[1", false},
        {"1\n2", false},
        {"1\r", false},
        {std::string("1\0"
                     "2",
                     3),
         false},
        {"", false},
        {"  ", false},
        {"ok\x8E", false},  // a lone lead byte would take the "]" after it
    };
    for (const auto& [name, usable] : cases)
        EXPECT_EQ(isValidIniName(name), usable) << name;
}

// A hand-edited file: comments, blank lines, spaces, a line this reader does
// not understand, sections whose names end in a "]" trail byte.
TEST(IniText, ReadsSectionsWhoseNamesHoldBracketTrailBytes) {
    const std::string text = "; notes\r\n[" + lu + "]\r\nDays = 7 \r\n\r\n[" + yue + "x]\r\n" +
                             "junk line\r\nDays=3\r\n[" + shang + "]\r\nDays=1\r\n[" + hao +
                             "]\r\nDays=2\r\n[Dup]\r\nk=first\r\n[dup]\r\nk=second\r\n";
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {lu, "7"},  {yue + "x", "3"}, {shang, "1"},
        {hao, "2"}, {"DUP", "first"}, {yue, std::nullopt},
    };
    for (const auto& [section, value] : cases) {
        const std::string key = section == "DUP" ? "K" : "days";
        EXPECT_EQ(iniValue(text, section, key), value) << section;
    }
    EXPECT_EQ(iniSectionNames(text), (std::vector<std::string>{lu, yue + "x", shang, hao, "Dup"}));
}

// Lines the Windows functions read otherwise than a first guess would: the
// quotes around a value, a key with no "=", a header with a second "]".
TEST(IniText, ReadsQuotesBareKeysAndHeadersAsTheWindowsFunctionsDo) {
    const std::string key = gbk("自动评价时间");
    struct Case {
        const char* what;
        std::string text, section, key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"double quotes", "[a]\r\nk=\"7\"\r\n", "a", "k", "7"},
        {"single quotes", "[a]\r\nk='7'\r\n", "a", "k", "7"},
        {"a preset in quotes", "[a]\r\nk=\"" + gbk("质量差") + "\"\r\n", "a", "k", gbk("质量差")},
        {"quotes inside the spaces", "[a]\r\nk =  \" 7 \"  \r\n", "a", "k", " 7 "},
        {"empty quotes", "[a]\r\nk=\"\"\r\n", "a", "k", ""},
        {"only the outer pair goes", "[a]\r\nk=\"a\"b\"\r\n", "a", "k", "a\"b"},
        {"quotes that differ stay", "[a]\r\nk=\"7'\r\n", "a", "k", "\"7'"},
        {"a quote at one end stays", "[a]\r\nk=7\"\r\n", "a", "k", "7\""},
        {"one quote alone stays", "[a]\r\nk=\"\r\n", "a", "k", "\""},
        {"a key alone on its line hides a later one", "[a]\r\n" + key + "\r\n" + key + "=7\r\n",
         "a", key, ""},
        {"a key alone with spaces around it", "[a]\r\n  k  \r\nk=7\r\n", "a", "K", ""},
        {"a key alone as the section's last line", "[a]\r\nk", "a", "k", ""},
        {"a header's name runs to its last bracket", "[abc]x]\r\nk=1\r\n", "abc]x", "k", "1"},
        {"so it is not the name before the first", "[abc]x]\r\nk=1\r\n", "abc", "k", std::nullopt},
        {"a trail byte \"]\" before the last bracket", "[" + lu + "]y]\r\nk=1\r\n", lu + "]y", "k",
         "1"},
        {"a trail byte \"]\" after the last bracket", "[a]" + lu + "\r\nk=1\r\n", "a", "k", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iniValue(c.text, c.section, c.key), c.value) << c.what;
    EXPECT_EQ(iniSectionNames("[abc]x]\r\n[" + lu + "]y]\r\n[a]" + lu + "\r\n"),
              (std::vector<std::string>{"abc]x", lu + "]y", "a"}));
}

TEST(IniText, AnEditChangesOneLineAndKeepsEveryOtherByte) {
    struct Case {
        const char* what;
        std::string before, section, key, value, after;
    };
    const Case cases[] = {
        {"a value in place, the line's own key spelling kept",
         "; keep\r\n[Shop]\r\n  Days = 7 \r\nother=1\r\n", "shop", "days", "9",
         "; keep\r\n[Shop]\r\n  Days =9\r\nother=1\r\n"},
        {"a new key after the section's last entry, before its blank lines",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "k", "v",
         "[a]\r\nx=1\r\nk=v\r\n\r\n[b]\r\ny=2\r\n"},
        {"a new section at the end, with the file's own line breaks", "[a]\nx=1\n", "b", "k", "v",
         "[a]\nx=1\n[b]\nk=v\n"},
        {"a last line without a line break", "[a]\nx=1", "a", "k", "v", "[a]\nx=1\nk=v\n"},
        {"a new file", "", "a", "k", "v", "[a]\r\nk=v\r\n"},
        {"a section named by its characters", "[" + shang + "]\r\nk=1\r\n", hao, "k", "2",
         "[" + shang + "]\r\nk=1\r\n[" + hao + "]\r\nk=2\r\n"},
        {"the first of two sections of one name", "[d]\r\nk=1\r\n[D]\r\nk=2\r\n", "d", "k", "3",
         "[d]\r\nk=3\r\n[D]\r\nk=2\r\n"},
        {"a key alone on its line becomes key=value there", "[a]\r\n  K  \r\nk=1\r\n", "a", "k",
         "9", "[a]\r\n  K=9\r\nk=1\r\n"},
        {"a key alone as the file's last line", "[a]\r\nk", "a", "k", "9", "[a]\r\nk=9"},
        {"a section whose header has a second bracket", "[abc]x]\r\nk=1\r\n", "abc]x", "k", "2",
         "[abc]x]\r\nk=2\r\n"},
        {"not the section before that header's first bracket", "[abc]x]\r\nk=1\r\n", "abc", "k",
         "2", "[abc]x]\r\nk=1\r\n[abc]\r\nk=2\r\n"},
    };
    for (const Case& c : cases) {
        const std::string edited = withIniValue(c.before, c.section, c.key, c.value);
        EXPECT_EQ(edited, c.after) << c.what;
        EXPECT_EQ(iniValue(edited, c.section, c.key), c.value) << c.what;
    }
}

}  // namespace
}  // namespace tesmira
