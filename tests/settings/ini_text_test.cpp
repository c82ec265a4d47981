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
    };
    for (const Case& c : cases) {
        const std::string edited = withIniValue(c.before, c.section, c.key, c.value);
        EXPECT_EQ(edited, c.after) << c.what;
        EXPECT_EQ(iniValue(edited, c.section, c.key), c.value) << c.what;
    }
}

}  // namespace
}  // namespace tesmira
