/*
 * Tests of the settings store: each account's threshold and switches in the shared Config.ini, its
 * rate text files in the encodings an editor may write, its per-order preset file, and how the
 * settings directory is chosen. Most tests use the SettingsStore fixture, which gives each test a
 * fresh temporary directory and a state holding the GBK name 店主. The store is called with that GBK
 * name, and the results are checked through shown, which builds the files' paths from their UTF-8
 * names. Loads fill SharedState, saves change it and the files, and a second SharedState loaded
 * afterwards plays the next run of the program.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "settings/profile_file.h"
#include "settings/settings_file.h"
#include "settings/settings_paths.h"
#include "support/gbk_text.h"
#include "support/temporary_directory.h"
#include "support/write_protection.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;
using test::gbk;

class SettingsStore : public testing::Test {
protected:
    // The store takes account names as GBK bytes; only the file names on disk are UTF-8.
    SettingsStore() { state.accountName = gbk("店主"); }

    // The files as a file manager shows them, by their UTF-8 names.
    fs::path shown(std::string_view utf8Name) const {
        // The UTF-8 bytes go into the path unchanged, so the path matches the names the store
        // gives the account's files.
        return directory.path() / fs::path(utf8Name);
    }
    // A missing Config.ini reads as "", so comparing before and after also catches a file that was
    // created.
    std::string config() const { return readFileOrEmpty(directory.path() / "Config.ini"); }

    test::TemporaryDirectory directory;
    // dir refers into directory, so directory must be declared above it: members are initialised
    // in declaration order.
    const fs::path& dir = directory.path();
    SharedState state;
};

TEST_F(SettingsStore, FirstLoginWritesTheDefaultTexts) {
    loadRateTexts(dir, state);
    EXPECT_EQ(state.goodRateText, gbk("欢迎光临！"));
    EXPECT_EQ(state.badRateText, gbk("互相的！"));
    EXPECT_EQ(readFileOrEmpty(shown("店主_好评 .TXT")), gbk("欢迎光临！"));
    EXPECT_EQ(readFileOrEmpty(shown("店主_差评 .TXT")), gbk("互相的！"));
    // GBK gives two bytes per Chinese character, the full-width ！ included: 欢迎光临！ is 5 × 2 = 10
    // bytes and 互相的！ is 4 × 2 = 8, so these sizes show the defaults were not written as UTF-8.
    EXPECT_EQ(readFileOrEmpty(shown("店主_好评 .TXT")).size(), 10u);
    EXPECT_EQ(readFileOrEmpty(shown("店主_差评 .TXT")).size(), 8u);
}

// The account's text files in every encoding a seller's editor writes: read
// as written, a text that cannot be posted as written left out (its file
// named, and kept as it is), and a save in the file's own encoding.
TEST_F(SettingsStore, TextFilesReadInTheEncodingTheyWereWrittenIn) {
    using namespace std::string_literals;
    const std::string utf8 = "谢谢惠顾\n欢迎再来";  // this source file is UTF-8
    const std::u16string utf16 = u"谢谢惠顾\n欢迎再来";
    // These are the char16_t units' bytes in memory order; the loop below swaps each pair to get
    // the other byte order.
    const std::string littleEndian(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    std::string bigEndian = littleEndian;
    for (std::size_t i = 0; i + 1 < bigEndian.size(); i += 2)
        std::swap(bigEndian[i], bigEndian[i + 1]);
    struct Case {
        const char* what;
        std::string file, loaded, fault;
        // For example, the UTF-16LE save of 好评 is the mark FF FE followed by U+597D as 7D 59 and
        // U+8BC4 as C4 8B; the UTF-16BE case has the same code units with each pair of bytes
        // swapped.
        std::string savedAs;  // the bytes of a save of "好评" into the file
    };
    // Whatever the file's encoding, a text that loads arrives as GBK; a faulty file loads as ""
    // with one fault naming the file and the reason.
    const Case cases[] = {
        {"GBK, as the Windows version writes", gbk(utf8), gbk(utf8), "", gbk("好评")},
        {"GBK that is valid UTF-8 too", gbk("谢谢"), gbk("谢谢"), "", gbk("好评")},
        {"UTF-8", utf8, gbk(utf8), "", "好评"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, gbk(utf8), "", "\xEF\xBB\xBF好评"},
        {"UTF-16LE", "\xFF\xFE" + littleEndian, gbk(utf8), "", "\xFF\xFE\x7D\x59\xC4\x8B"},
        {"UTF-16BE", "\xFE\xFF" + bigEndian, gbk(utf8), "", "\xFE\xFF\x59\x7D\x8B\xC4"},
        {"a zero byte", "ok\0rest"s, "", "含有零字节", gbk("好评")},
        {"a zero byte first", "\0rest"s, "", "含有零字节", gbk("好评")},
        {"a byte GBK does not know", "ok\xFF!", "", "含有无法识别或淘宝无法显示的字符",
         gbk("好评")},
        {"UTF-8 with a character GBK lacks", "好评😀", "", "含有无法识别或淘宝无法显示的字符",
         "好评"},
        {"a control character", "ok\x07", "", "含有控制字符", gbk("好评")},
        // The code page's user-defined area has no characters.
        {"a pair GBK has no character for", "ok\xAA\xA1", "", "含有无法识别或淘宝无法显示的字符",
         gbk("好评")},
    };
    // Every case rewrites the same file, and each uses a fresh SharedState so that no fault or
    // text carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(replaceFile(shown("店主_好评 .TXT"), c.file));
        SharedState loaded;
        loaded.accountName = state.accountName;
        loadRateTexts(dir, loaded);
        EXPECT_EQ(loaded.goodRateText, c.loaded);
        if (c.fault.empty()) {
            EXPECT_TRUE(loaded.textFileFaults.empty());
        } else {
            ASSERT_EQ(loaded.textFileFaults.size(), 1u);
            EXPECT_EQ(loaded.textFileFaults[0].file, gbk("店主_好评 .TXT"));
            EXPECT_EQ(loaded.textFileFaults[0].why, gbk(c.fault));
            // The file held the only good text, so once it is left out nothing remains to post.
            EXPECT_TRUE(goodTextsOf(loaded).empty()) << "nothing left to post";
        }
        // A faulty file is never rewritten on load; only a missing or empty one gets the default
        // written into it.
        EXPECT_EQ(readFileOrEmpty(shown("店主_好评 .TXT")), c.file) << "the file as it was";
        // A save writes in the encoding the file was found in, BOM included, and clears that
        // file's fault.
        ASSERT_TRUE(saveRateText(dir, loaded, RateKind::good, gbk("好评")));
        EXPECT_EQ(readFileOrEmpty(shown("店主_好评 .TXT")), c.savedAs);
        EXPECT_TRUE(loaded.textFileFaults.empty()) << "saved anew, the file is whole";
    }
}

// A missing or empty file takes the default text, written in GBK.
TEST_F(SettingsStore, AnEmptyTextFileTakesTheDefault) {
    // An empty file counts as a missing one: the default goes into memory and into the file.
    ASSERT_TRUE(replaceFile(shown("店主_好评 .TXT"), ""));
    loadRateTexts(dir, state);
    EXPECT_EQ(state.goodRateText, gbk("欢迎光临！"));
    EXPECT_EQ(readFileOrEmpty(shown("店主_好评 .TXT")), gbk("欢迎光临！"));
}

// Of several good texts only those that cannot be posted are left out; a
// buyer list in UTF-8 matches its buyers, and a name it cannot read is left
// out, the file named.
TEST_F(SettingsStore, OnlyTheTextsThatCannotBePostedAreLeftOut) {
    // Blank lines separate the texts; the middle one holds a control character, so only that text
    // is dropped and the other two stay.
    ASSERT_TRUE(replaceFile(shown("店主_更多好评.TXT"), "多谢\r\n\r\nbad\x07\r\n\r\n再来"));
    // The buyer list has one name per line, in UTF-8; the line with \x01 is dropped and the others
    // are converted to GBK.
    ASSERT_TRUE(replaceFile(shown("店主_不自动评价买家.TXT"), "老赖\n差评师\n坏名\x01\n"));
    loadRateTexts(dir, state);
    loadHandRatedBuyers(dir, state);
    EXPECT_EQ(state.moreGoodRateTexts, (std::vector<std::string>{gbk("多谢"), gbk("再来")}));
    // Three texts: the default first text, since 店主_好评 .TXT was missing, plus the two from the
    // extra file.
    EXPECT_EQ(goodTextsOf(state).size(), 3u) << "with the default first text";
    EXPECT_EQ(state.handRatedBuyers, (std::set<std::string>{gbk("老赖"), gbk("差评师")}));
    ASSERT_EQ(state.textFileFaults.size(), 2u);
    // The two faults, in the order the files were loaded, are joined into one message with a
    // full-width semicolon between them.
    EXPECT_EQ(textsLeftOutText(state),
              gbk("已略过 店主_更多好评.TXT 中的内容：含有控制字符；已略过 店主_不自动评价买家.TXT "
                  "中的内容：含有控制字符"));
    ASSERT_TRUE(saveHandRatedBuyers(dir, state, {gbk("老赖")}));
    // The list is written back in the encoding the file was read in, with CRLF line ends.
    EXPECT_EQ(readFileOrEmpty(shown("店主_不自动评价买家.TXT")), "老赖\r\n") << "UTF-8 still";
}

TEST_F(SettingsStore, ThresholdReadsAsADecimalWithFiveAsTheDefault) {
    // The value is read as a leading decimal: "  7" and "7 days" give 7, and a negative value is
    // kept. Zero, empty, non-numeric or missing falls back to 5, so 0 is never kept while -2 is.
    const std::pair<std::optional<std::string>, std::int32_t> cases[] = {
        {"0", 5},   {"", 5},       {"abc", 5}, {std::nullopt, 5},
        {"  7", 7}, {"7 days", 7}, {"-2", -2}, {"12", 12},
    };
    for (const auto& [value, days] : cases) {
        // Another account's section comes first, so the lookup must find 店主's section and not just
        // the first key of that name.
        std::string file = "[" + gbk("其他店") + "]\r\n" + gbk("自动评价时间") + "=9\r\n";
        if (value) {
            file += "[" + gbk("店主") + "]\r\n" + gbk("自动评价时间") + "=" + *value + "\r\n";
        }
        ASSERT_TRUE(replaceFile(dir / "Config.ini", file));
        loadAutoRateDays(dir, state);
        EXPECT_EQ(state.autoRateDays, days) << value.value_or("(missing)");
        // Comparing the whole file after each load shows that no case, the missing section
        // included, writes a default back.
        EXPECT_EQ(config(), file) << "loading writes nothing";
    }
}

TEST_F(SettingsStore, ThresholdAndSwitchesReadBackAtTheNextLogin) {
    ASSERT_TRUE(writeProfileString(dir / "Config.ini", gbk("其他店"), gbk("自动评价时间"), "9"));
    // An account with no keys of its own gets both switches on, even though another account's
    // section exists.
    loadAccountSwitches(dir, state);
    EXPECT_TRUE(state.autoRateEnabled) << "an account that never saved them";
    EXPECT_TRUE(state.confirmBadRatings);

    EXPECT_TRUE(saveAutoRateDays(dir, state, 12));
    EXPECT_TRUE(saveAutoRateEnabled(dir, state, false));
    EXPECT_TRUE(saveConfirmBadRatings(dir, state, false));
    EXPECT_EQ(readProfileString(dir / "Config.ini", state.accountName, gbk("自动评价时间")), "12");
    // A false switch is stored as "0", and the threshold as decimal text.
    EXPECT_EQ(readProfileString(dir / "Config.ini", state.accountName, gbk("启用自动评价")), "0");

    SharedState nextLogin;
    nextLogin.accountName = state.accountName;
    loadAutoRateDays(dir, nextLogin);
    loadAccountSwitches(dir, nextLogin);
    EXPECT_EQ(nextLogin.autoRateDays, 12);
    EXPECT_FALSE(nextLogin.autoRateEnabled);
    EXPECT_FALSE(nextLogin.confirmBadRatings);

    SharedState other;
    other.accountName = gbk("其他店");
    loadAutoRateDays(dir, other);
    loadAccountSwitches(dir, other);
    EXPECT_EQ(other.autoRateDays, 9) << "another account's section is kept";
    EXPECT_TRUE(other.autoRateEnabled);

    // nextLogin and state are the same account, so reloading state shows that the save reached the
    // file and was not only kept in memory.
    EXPECT_TRUE(saveAutoRateEnabled(dir, nextLogin, true));
    loadAccountSwitches(dir, state);
    EXPECT_TRUE(state.autoRateEnabled);
}

// The texts of a box or file holding several: a blank line (spaces allowed)
// between two; each keeps its own line breaks.
TEST(GoodTexts, ABlankLineSeparatesTwoTexts) {
    // A separator line may hold spaces, blank lines at either end are dropped, and line breaks
    // inside a text, CRLF or LF, stay in that text.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo lines", {"one\r\ntwo lines"}},
        {"one\r\n\r\ntwo", {"one", "two"}},
        {"one\n\ntwo\n", {"one", "two"}},
        {"\r\n\r\none\r\n  \r\n\r\ntwo\r\n\r\n", {"one", "two"}},
    };
    for (const auto& [text, texts] : cases) {
        EXPECT_EQ(textsOfBlocks(text), texts) << text;
        // Joining the texts and splitting them again must give the same list, so blocksOfTexts
        // must put the separator only between texts.
        EXPECT_EQ(textsOfBlocks(blocksOfTexts(texts)), texts) << "round trip of " << text;
    }
}

// The first text stays in the file the Windows version reads; a folder from
// it, with that file alone, reads as one text.
TEST_F(SettingsStore, GoodTextsKeepTheFirstInTheWindowsFile) {
    // The Windows file is read whole, blank line included; only the extra file is split into
    // several texts.
    ASSERT_TRUE(replaceFile(shown("店主_好评 .TXT"), gbk("多谢\r\n\r\n再来")));
    loadRateTexts(dir, state);
    EXPECT_EQ(state.goodRateText, gbk("多谢\r\n\r\n再来")) << "that file is never split";
    EXPECT_TRUE(state.moreGoodRateTexts.empty());

    const std::vector<std::string> texts = {gbk("谢谢"), gbk("欢迎\r\n再来"), "ok"};
    // The first text goes to the Windows file; the rest go to 店主_更多好评.TXT, separated by a CRLF
    // blank line.
    ASSERT_TRUE(saveGoodTexts(dir, state, texts));
    EXPECT_EQ(readFileOrEmpty(shown("店主_好评 .TXT")), gbk("谢谢"));
    EXPECT_EQ(readFileOrEmpty(shown("店主_更多好评.TXT")), gbk("欢迎\r\n再来\r\n\r\nok"));
    SharedState nextRun;
    nextRun.accountName = state.accountName;
    loadRateTexts(dir, nextRun);
    EXPECT_EQ(nextRun.goodRateText, texts[0]);
    EXPECT_EQ(nextRun.moreGoodRateTexts, std::vector<std::string>(texts.begin() + 1, texts.end()));

    // Saving a single text must empty the extra file, or the old texts would come back at the next
    // load.
    ASSERT_TRUE(saveGoodTexts(dir, state, {gbk("只一条")}));
    loadRateTexts(dir, nextRun);
    EXPECT_TRUE(nextRun.moreGoodRateTexts.empty());
}

TEST_F(SettingsStore, SavedTextsReplaceTheValueAndTheFile) {
    EXPECT_TRUE(saveRateText(dir, state, RateKind::good, gbk("好评\r\n多谢")));
    EXPECT_TRUE(saveRateText(dir, state, RateKind::bad, gbk("差")));
    EXPECT_EQ(state.goodRateText, gbk("好评\r\n多谢"));
    EXPECT_EQ(state.badRateText, gbk("差"));
    EXPECT_EQ(readFileOrEmpty(shown("店主_好评 .TXT")), gbk("好评\r\n多谢"));
    EXPECT_EQ(readFileOrEmpty(shown("店主_差评 .TXT")), gbk("差"));
}

TEST_F(SettingsStore, PresetsAreReadFoundAndSavedPerOrder) {
    EXPECT_EQ(readBadRatePreset(dir, state, "1001"), "") << "no preset file yet";
    EXPECT_EQ(findBadRatePreset(dir, state, "1001"), std::nullopt);

    EXPECT_TRUE(saveBadRatePreset(dir, state, "1001", gbk("质量太差")));
    EXPECT_TRUE(saveBadRatePreset(dir, state, "1002", "x"));
    // The second save for 1002 replaces "x". The line break becomes a space (see 715), so "[1003]"
    // can never start a line of its own.
    EXPECT_TRUE(saveBadRatePreset(dir, state, "1002", gbk("恶意差评\r\n[1003]")));
    EXPECT_TRUE(fs::exists(shown("店主.ini")));

    EXPECT_EQ(readBadRatePreset(dir, state, "1001"), gbk("质量太差"));
    EXPECT_EQ(readBadRatePreset(dir, state, "1002"), gbk("恶意差评 [1003]"));
    EXPECT_EQ(findBadRatePreset(dir, state, "1002"), gbk("恶意差评 [1003]"));
    EXPECT_EQ(findBadRatePreset(dir, state, "1003"), std::nullopt)
        << "a line of a preset must not become an order's section";
    EXPECT_EQ(readBadRatePreset(dir, state, "9999"), "");

    // Writing straight into the preset file gives order 1004 a section that has another key and
    // none for the preset text.
    ASSERT_TRUE(writeProfileString(shown("店主.ini"), "1004", "other", "v"));
    EXPECT_EQ(findBadRatePreset(dir, state, "1004"), std::optional<std::string>(""))
        << "a section without the key is found, with an empty text";

    EXPECT_TRUE(saveBadRatePreset(dir, state, "AB12", "t"));
    // findBadRatePreset compares order ids exactly, while readBadRatePreset matches them without
    // regard to case.
    EXPECT_EQ(findBadRatePreset(dir, state, "ab12"), std::nullopt) << "found by exact comparison";
    EXPECT_EQ(readBadRatePreset(dir, state, "ab12"), "t") << "read as the INI functions match";

    // An order id holding a bracket and a line break is refused outright, and the existing preset
    // for 1001 stays as it was.
    EXPECT_FALSE(saveBadRatePreset(dir, state, "1]\n[1001", "smuggled"));
    EXPECT_EQ(readBadRatePreset(dir, state, "1001"), gbk("质量太差"));
}

TEST_F(SettingsStore, FailedWritesChangeTheValuesAndKeepTheFiles) {
    loadRateTexts(dir, state);
    ASSERT_TRUE(saveAutoRateDays(dir, state, 7));
    ASSERT_TRUE(saveBadRatePreset(dir, state, "1001", "old"));
    const std::string configBefore = config();
    {
        // While readOnly lives, no file can be created in the directory, so every save below
        // fails.
        const test::WriteProtection readOnly(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(saveAutoRateDays(dir, state, 3));
        // Even when the write fails, the in-memory value takes the new setting.
        EXPECT_EQ(state.autoRateDays, 3);
        EXPECT_FALSE(saveRateText(dir, state, RateKind::good, "new"));
        EXPECT_EQ(state.goodRateText, "new");
        EXPECT_FALSE(saveBadRatePreset(dir, state, "1001", "new"));
    }
    // The failed saves left Config.ini, the text file and the preset exactly as they were.
    EXPECT_EQ(config(), configBefore);
    EXPECT_EQ(readFileOrEmpty(shown("店主_好评 .TXT")), gbk("欢迎光临！"));
    EXPECT_EQ(readBadRatePreset(dir, state, "1001"), "old");
}

TEST_F(SettingsStore, DefaultsHoldWhenTheDirectoryCannotBeWritten) {
    // Even with nothing writable, the load still gives the defaults in memory.
    const test::WriteProtection readOnly(dir, fs::perms::owner_read | fs::perms::owner_exec);
    loadRateTexts(dir, state);
    EXPECT_EQ(state.goodRateText, gbk("欢迎光临！"));
    EXPECT_EQ(state.badRateText, gbk("互相的！"));
}

// The account's name comes from a page; it must not lead a write elsewhere.
TEST_F(SettingsStore, AnAccountNameThatCannotNameAFileTouchesNoFile) {
    // Each name holds a separator, a backslash, bytes that are not valid GBK, or a colon. Loading
    // still gives the defaults, while saves fail and reads come back empty.
    for (const std::string& name : {std::string("../escape"), std::string("a\\b"),
                                    std::string("bad\xFF\xFFgbk"), std::string("x:y")}) {
        state.accountName = name;
        loadRateTexts(dir, state);
        EXPECT_EQ(state.goodRateText, gbk("欢迎光临！"));
        EXPECT_FALSE(saveRateText(dir, state, RateKind::bad, "t"));
        EXPECT_FALSE(saveBadRatePreset(dir, state, "1001", "t"));
        EXPECT_EQ(readBadRatePreset(dir, state, "1001"), "");
    }
    // Not even the default texts were written, and neither Config.ini nor a lock file was created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape_\xBA\xC3\xC6\xC0 .TXT"));
}

TEST(SettingsDirectory, FallsBackToTheUserDirectoryWhenTheProgramsCannotBeWritten) {
    const test::TemporaryDirectory shop;
    const test::TemporaryDirectory user;
    const fs::path userSettings = user.path() / "tesmira";
    // The program's own directory is chosen while it can be written, and the write test leaves no
    // file behind.
    EXPECT_EQ(chooseSettingsDirectory(shop.path(), userSettings), shop.path());
    EXPECT_EQ(std::distance(fs::directory_iterator(shop.path()), fs::directory_iterator()), 0)
        << "the probe leaves nothing behind";
    {
        const test::WriteProtection readOnly(shop.path(),
                                             fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(chooseSettingsDirectory(shop.path(), userSettings), userSettings);
    }
    // Falling back to the user directory also created it.
    EXPECT_TRUE(fs::is_directory(userSettings));
}

// Names whose characters carry "[", "]" or an ASCII letter as their second
// GBK byte: 嶽 (8E 5B), 廬 (8F 5D), 丄 (81 41), 乤 (81 61). Each account keeps
// its own threshold, texts and presets, and disturbs no other.
TEST_F(SettingsStore, ChineseNamesWithBracketOrLetterTrailBytesAreAccountsOfTheirOwn) {
    const char* const names[] = {"小嶽店", "廬山", "丄", "乤", "店主"};
    for (int i = 0; i < 5; ++i) {
        SharedState account;
        account.accountName = gbk(names[i]);
        ASSERT_TRUE(saveAutoRateDays(dir, account, i + 1)) << names[i];
        ASSERT_TRUE(saveRateText(dir, account, RateKind::good, gbk(names[i]) + "!")) << names[i];
        ASSERT_TRUE(saveBadRatePreset(dir, account, "3100000000000001", gbk(names[i]))) << names[i];
    }
    for (int i = 0; i < 5; ++i) {
        SharedState account;
        account.accountName = gbk(names[i]);
        // Each account is loaded back on its own, after all five were saved, so a save that
        // spilled into another account's section or file would show up here.
        loadAutoRateDays(dir, account);
        loadRateTexts(dir, account);
        EXPECT_EQ(account.autoRateDays, i + 1) << names[i];
        EXPECT_EQ(account.goodRateText, gbk(names[i]) + "!") << names[i];
        EXPECT_EQ(readBadRatePreset(dir, account, "3100000000000001"), gbk(names[i])) << names[i];
    }
    std::vector<std::string> sections;
    for (const char* name : names)
        sections.push_back(gbk(name));
    // There is one section per account, in the order they were first saved, so none of the trail
    // bytes split or merged a section.
    EXPECT_EQ(profileSectionNames(dir / "Config.ini"), sections);
}

// A 90-character name: its threshold lives in Config.ini and saves as any
// other; its text files would need a name of 282 bytes, more than this file
// system allows, so their save fails cleanly: the value changes in memory and
// nothing is left behind.
TEST_F(SettingsStore, ANinetyCharacterNameSavesItsThresholdAndFailsCleanlyOnTexts) {
    SharedState longName;
    for (int i = 0; i < 90; ++i)
        longName.accountName += gbk("店");
    ASSERT_TRUE(saveAutoRateDays(dir, longName, 8));
    // Clearing the value first means only the load below can bring back the 8.
    longName.autoRateDays = 0;
    loadAutoRateDays(dir, longName);
    EXPECT_EQ(longName.autoRateDays, 8);
    EXPECT_FALSE(saveRateText(dir, longName, RateKind::good, gbk("谢谢")));
    EXPECT_EQ(longName.goodRateText, gbk("谢谢"));
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Only Config.ini and the store's lock file are left: the failed text save left no
        // temporary file behind.
        EXPECT_TRUE(name == "Config.ini" || name == ".tesmira-settings.lock") << name;
    }
}

// An installed program's folder is the system's: its settings go to the
// seller's own directory at once, even where the folder could be written (as
// root); a program in a build folder keeps them beside itself.
TEST_F(SettingsStore, AnInstalledProgramKeepsItsSettingsInTheUsersDirectory) {
    const fs::path user = dir / "user";
    // /usr2/bin is not counted as under /usr, and /usr/../home/x is not counted as under /usr
    // either.
    const std::pair<const char*, bool> cases[] = {
        {"/usr/bin", true},        {"/usr/local/bin", true}, {"/opt/tesmira/bin", true},
        {"/usr/../home/x", false}, {"/usr2/bin", false},     {"/home/seller/tesmira", false},
    };
    for (const auto& [folder, system] : cases) {
        EXPECT_EQ(isUnderSystemPrefix(folder), system) << folder;
    }
    // A system folder gives the user directory at once, creating it, whether or not the folder
    // could be written.
    EXPECT_EQ(chooseSettingsDirectory("/usr/bin", user), user);
    EXPECT_TRUE(fs::is_directory(user));
    fs::create_directories(dir / "build");
    EXPECT_EQ(chooseSettingsDirectory(dir / "build", user), dir / "build")
        << "a build folder that can be written";
}

}  // namespace
}  // namespace tesmira
