/*
 * Tests the settings window code through MemoryForm, an in-memory SettingsForm whose getters
 * return nothing for a box named in `foreign`. SetUp sets an account, loads its texts, threshold
 * and switches from the settings folder, then opens the window on `form`, so every test starts
 * with the stored values shown. Tests fill the boxes, submit, and check the shop's state, the
 * files in the folder, the note shown and a reload into a fresh SharedState. WriteProtection
 * blocks make the folder read-only for their scope to drive failed saves.
 */
#include "shell/settings_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"
#include "support/write_protection.h"

namespace tesmira {
namespace {

using test::gbk;

// The boxes in memory; a box named in `foreign` holds a character GBK lacks.
struct MemoryForm final : SettingsForm {
    std::string good, bad, days, order, preset, daysNote;
    std::set<std::string> foreign;
    bool closed = false, autoRating = false, confirmation = false;
    // A box whose name is in `foreign` answers nullopt, as a box whose text has a character GBK
    // lacks would. Any other box answers its text.
    std::optional<std::string> box(const char* name, const std::string& text) const {
        return foreign.contains(name) ? std::nullopt : std::optional(text);
    }
    std::optional<std::string> goodText() const override { return box("good", good); }
    void setGoodText(std::string_view t) override { good = t; }
    std::optional<std::string> badText() const override { return box("bad", bad); }
    void setBadText(std::string_view t) override { bad = t; }
    std::optional<std::string> daysText() const override { return box("days", days); }
    void setDaysText(std::string_view t) override { days = t; }
    std::optional<std::string> presetOrder() const override { return box("order", order); }
    void setPresetOrder(std::string_view t) override { order = t; }
    std::optional<std::string> presetText() const override { return box("preset", preset); }
    void setPresetText(std::string_view t) override { preset = t; }
    void setDaysNote(std::string_view t) override { daysNote = t; }
    void setAutoRatingOn(bool on) override { autoRating = on; }
    void setConfirmationOn(bool on) override { confirmation = on; }
    void close() override { closed = true; }
    void showNote(std::string_view t) override { note = t; }
    // Keeps only the last note shown, so each check sees what the latest command said.
    std::string note;
};

class SettingsWindow : public test::ProgramTest {
protected:
    void SetUp() override {
        startOffline();
        // The account must be set before the loads and before the window opens. The settings files
        // are named by account, and a window opened without an account closes itself.
        shop->state.accountName = gbk("店主");
        loadRateTexts(settings.path(), shop->state);
        loadAutoRateDays(settings.path(), shop->state);
        loadAccountSwitches(settings.path(), shop->state);
        onSettingsWindowCreated(*shop, form);
    }
    MemoryForm form;
};

TEST_F(SettingsWindow, OpensWithTheCurrentValues) {
    EXPECT_EQ(form.good, gbk("欢迎光临！"));
    EXPECT_EQ(form.bad, gbk("互相的！"));
    EXPECT_EQ(form.days, "5");
    EXPECT_EQ(form.daysNote, gbk("天。（注:当少于这个时间后程序将自动评价）"));
    EXPECT_TRUE(form.autoRating);
    EXPECT_TRUE(form.confirmation);
    EXPECT_FALSE(form.closed);

    // The account is cleared, so opening a second form must close it at once.
    shop->state.accountName.clear();
    MemoryForm withoutAccount;
    onSettingsWindowCreated(*shop, withoutAccount);
    EXPECT_TRUE(withoutAccount.closed);
}

TEST_F(SettingsWindow, SubmittingSavesTheThresholdAndTheTextsThatAreNotEmpty) {
    // The empty threshold box is saved as 5. The empty good box keeps the stored good text, while
    // the bad text is replaced and written to its own file.
    form.days = "";
    form.good = "";
    form.bad = gbk("差评");
    submitSettings(*shop, form);
    EXPECT_EQ(shop->state.autoRateDays, 5);
    EXPECT_EQ(shop->state.goodRateText, gbk("欢迎光临！")) << "an emptied box changes nothing";
    EXPECT_EQ(readFileOrEmpty(settings.path() / "店主_好评 .TXT"), gbk("欢迎光临！"));
    EXPECT_EQ(readFileOrEmpty(settings.path() / "店主_差评 .TXT"), gbk("差评"));
    // The threshold reaches Config.ini as a value of 5.
    EXPECT_NE(readFileOrEmpty(settings.path() / "Config.ini").find("=5"), std::string::npos);
}

// What the box shows is what the program uses, now and after a restart; a
// value the program would read otherwise is refused with its reason, and
// nothing of that submit is saved.
TEST_F(SettingsWindow, TheThresholdBoxTakesWholeDaysFromOneToFifteen) {
    struct Case {
        std::string typed;
        std::optional<std::int32_t> used;  // none: refused
        const char* daysNote;
    };
    const char* const usual = "天。（注:当少于这个时间后程序将自动评价）";
    // Spaces around the number and a leading zero are accepted and shown normalised. Empty means
    // 5, with its own note, and 15 gets a note of its own too. Fractions, zero, more than 15,
    // signs and letters are refused.
    const Case cases[] = {
        {"1", 1, usual},
        {"7", 7, usual},
        {" 9 ", 9, usual},
        {"07", 7, usual},
        {"", 5, "天。未填写，按 5 天保存。"},
        {"15", 15, "天。即列表中的订单下次检查时全部评价。"},
        {"1.5", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
        {"0.5", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
        {"0", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
        {"16", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
        {"100", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
        {"2.5", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
        {"-", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
        {"-3", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
        {"abc", std::nullopt, "天。须为 1 到 15 的整数天，未保存。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case first saves 3 with one good text. A refusal can then be told apart from the
        // default 5, and from a change made to the good text.
        form.days = "3";
        form.good = gbk("好评");
        submitSettings(*shop, form);
        ASSERT_EQ(shop->state.autoRateDays, 3);

        form.days = c.typed;
        form.good = gbk("另一句好评");
        submitSettings(*shop, form);
        EXPECT_EQ(form.daysNote, gbk(c.daysNote));
        // A refused case must leave both the threshold of 3 and the earlier good text. The whole
        // submit is dropped, not only the threshold.
        const std::int32_t expected = c.used.value_or(3);
        EXPECT_EQ(shop->state.autoRateDays, expected);
        EXPECT_EQ(shop->state.goodRateText, gbk(c.used ? "另一句好评" : "好评"));
        if (c.used) {
            EXPECT_EQ(form.note, gbk("已保存"));
            EXPECT_EQ(form.days, std::to_string(*c.used)) << "the box shows what is used";
        } else {
            EXPECT_EQ(form.note, gbk("未保存：时限须为 1 到 15 的整数天"));
        }
        // A fresh state carrying only the account name reads the threshold back from disk. This
        // shows the saved value equals the one in use.
        SharedState restarted;
        restarted.accountName = shop->state.accountName;
        loadAutoRateDays(settings.path(), restarted);
        EXPECT_EQ(restarted.autoRateDays, expected) << "the same after a restart";
    }
}

// A text the program could not post as typed (a character GBK lacks), or a
// bad text longer than the marketplace's box, is refused with its reason,
// and nothing of that submit saved.
TEST_F(SettingsWindow, TextsThatCannotGoOutAsTypedAreRefused) {
    // Taken once, before any case. Every refused case must leave Config.ini byte for byte as it
    // was.
    const std::string configBefore = readFileOrEmpty(settings.path() / "Config.ini");
    struct Case {
        const char* what;
        std::set<std::string> foreign;
        std::string bad;
        const char* note;
    };
    // The threshold box reported as foreign gives the threshold's own refusal note. A bad text of
    // 256 single bytes exceeds the 255-byte limit.
    const Case cases[] = {
        {"a good text", {"good"}, gbk("差评"), "未保存：通用好评中有淘宝无法显示的字符"},
        {"the bad text", {"bad"}, gbk("差评"), "未保存：通用差评中有淘宝无法显示的字符"},
        {"the threshold", {"days"}, gbk("差评"), "未保存：时限须为 1 到 15 的整数天"},
        {"a bad text too long", {}, std::string(256, 'x'), "未保存：通用差评最多 255 字节"},
    };
    for (const Case& c : cases) {
        form.days = "9";
        form.good = gbk("好评");
        form.bad = c.bad;
        form.foreign = c.foreign;
        submitSettings(*shop, form);
        EXPECT_EQ(form.note, gbk(c.note)) << c.what;
        EXPECT_EQ(shop->state.autoRateDays, 5) << c.what;
        EXPECT_EQ(readFileOrEmpty(settings.path() / "Config.ini"), configBefore) << c.what;
    }
}

// Up to ten good texts in the box, a blank line between two, each no longer
// than a text box takes; more is refused, and nothing of that submit saved.
TEST_F(SettingsWindow, TheGoodBoxHoldsUpToTenTexts) {
    std::string ten, eleven;
    // Texts 1 to 10 go to `ten`, joined by a blank line. Text 11 goes to `eleven` with a leading
    // separator, and prefixing `ten` then yields eleven texts.
    for (int i = 1; i <= 11; ++i) {
        (i <= 10 ? ten : eleven) += (i == 1 ? "" : "\r\n\r\n") + gbk("好评") + std::to_string(i);
    }
    eleven = ten + eleven;
    form.days = "6";
    form.good = eleven;
    submitSettings(*shop, form);
    EXPECT_EQ(form.note, gbk("未保存：好评最多 10 条"));
    // Refused: the threshold of 6 is not taken, and 5 remains.
    EXPECT_EQ(shop->state.autoRateDays, 5);

    // Two texts, the second 256 bytes long. The limit applies to each text separately.
    form.good = gbk("好评") + "\r\n\r\n" + std::string(256, 'x');
    submitSettings(*shop, form);
    EXPECT_EQ(form.note, gbk("未保存：每条好评最多 255 字节"));

    // A trailing separator adds no empty text. The ten texts are saved: the first becomes
    // goodRateText and the other nine go to moreGoodRateTexts.
    form.good = ten + "\r\n\r\n";
    submitSettings(*shop, form);
    EXPECT_EQ(form.note, gbk("已保存"));
    EXPECT_EQ(shop->state.goodRateText, gbk("好评1"));
    EXPECT_EQ(shop->state.moreGoodRateTexts.size(), 9u);
    MemoryForm reopened;
    onSettingsWindowCreated(*shop, reopened);
    // Reopening joins the stored texts back into exactly the box text that was typed.
    EXPECT_EQ(reopened.good, ten) << "the box shows every text";
}

// The list of buyers rated by hand: one a line, spaces and empty lines dropped.
TEST_F(SettingsWindow, TheBuyerListIsOneNameALine) {
    struct MemoryList final : BuyerListForm {
        std::string text, note;
        // This list never reports a foreign character.
        std::optional<std::string> buyersText() const override { return text; }
        void setBuyersText(std::string_view t) override { text = t; }
        void showNote(std::string_view t) override { note = t; }
    } list;
    onBuyerListOpened(*shop, list);
    EXPECT_EQ(list.text, "");
    // Spaces around names are dropped, empty lines are skipped and a repeated name counts once.
    list.text = gbk(" 老赖 \r\n\r\n差评师\n老赖");
    submitBuyerList(*shop, list);
    EXPECT_EQ(list.note, gbk("名单已保存"));
    EXPECT_EQ(shop->state.handRatedBuyers, (std::set<std::string>{gbk("老赖"), gbk("差评师")}));
    // The box is rewritten as saved: in the set's sorted order, with CRLF after each name.
    EXPECT_EQ(list.text, gbk("差评师\r\n老赖\r\n")) << "shown as saved";
}

TEST_F(SettingsWindow, TheSwitchesTakeEffectAtOnceAndAreKept) {
    // The last read is set to the start time, so the tray tip shows it as the last read.
    shop->state.activity.lastReadAt = startTime().secondsSinceEpoch;
    // A switch saves at once, without a submit. The tray tip then reports the pause with the last
    // and next read.
    handle(handlerOf([&] { autoRatingSwitched(*shop, form, false); }));
    EXPECT_FALSE(shop->state.autoRateEnabled);
    EXPECT_EQ(form.note, gbk("已保存"));
    EXPECT_TRUE(
        tray.tip.ends_with(gbk("自动评价已暂停：上次读取 09:00，下次读取 --:--，今日已评价 0 个")));
    handle(handlerOf([&] { confirmationSwitched(*shop, form, false); }));
    // The switch handler writes the new state back into the form's box.
    EXPECT_FALSE(form.confirmation) << "the box shows the switch as it stands";
    EXPECT_FALSE(shop->state.confirmBadRatings);

    SharedState restarted;
    restarted.accountName = shop->state.accountName;
    // The two switches are read back into a fresh state. This shows both were written to disk.
    loadAccountSwitches(settings.path(), restarted);
    EXPECT_FALSE(restarted.autoRateEnabled);
    EXPECT_FALSE(restarted.confirmBadRatings);

    MemoryForm reopened;
    onSettingsWindowCreated(*shop, reopened);
    EXPECT_FALSE(reopened.autoRating);
    EXPECT_FALSE(reopened.confirmation);
    {
        test::WriteProtection readOnly(settings.path(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
        handle(handlerOf([&] { autoRatingSwitched(*shop, form, true); }));
        // The folder cannot be written, yet the switch still applies in memory. The status bar
        // says it holds for this run only.
        EXPECT_TRUE(shop->state.autoRateEnabled) << "the seller's word holds for this run";
        EXPECT_EQ(form.note, gbk("未能保存：设置文件无法写入"));
        EXPECT_EQ(statusBar.parts[1], gbk("自动评价已恢复（设置文件无法写入，仅本次运行有效）"));
    }
}

TEST_F(SettingsWindow, PresetsAreFoundAndSubmitted) {
    form.preset = "kept";
    form.order = "1001";
    // With no preset stored for the order, find leaves the preset box as it was and says so.
    findPreset(*shop, form);
    EXPECT_EQ(form.preset, "kept") << "no preset: the box keeps its text";
    EXPECT_EQ(form.note, gbk("未找到该订单的差评预置"));

    // A button with nothing to do says why, and clears nothing.
    struct Case {
        const char* what;
        std::string order, preset;
        bool find;
        const char* note;
    };
    // Each case must replace the stale note and leave both boxes untouched. Note that a 255-byte
    // preset is already refused: the preset limit is 254, one below the text limit.
    const Case cases[] = {
        {"find without an order number", "", "kept", true, "请填写订单号"},
        {"submit without an order number", "", "kept", false, "请填写订单号"},
        {"submit without a text", "1001", "", false, "请填写差评内容"},
        {"an order number with a dash", "31-00", "kept", false, "订单号须为数字"},
        {"a text longer than the box takes", "1001", std::string(255, 'x'), false,
         "未保存：差评内容最多 254 字节"},
    };
    for (const Case& c : cases) {
        form.order = c.order;
        form.preset = c.preset;
        form.note = "stale";
        (c.find ? findPreset : submitPreset)(*shop, form);
        EXPECT_EQ(form.note, gbk(c.note)) << c.what;
        EXPECT_EQ(form.order, c.order) << c.what;
        EXPECT_EQ(form.preset, c.preset) << c.what;
    }
    // None of the refused submits stored a preset for 1001.
    EXPECT_EQ(findBadRatePreset(settings.path(), shop->state, "1001"), std::nullopt);
    form.order = "1001";
    form.preset = "x";
    form.foreign = {"preset"};
    // A preset box reported as foreign is refused with the character note.
    submitPreset(*shop, form);
    EXPECT_EQ(form.note, gbk("未保存：差评内容中有淘宝无法显示的字符"));
    form.foreign.clear();

    form.preset = gbk("第一行\r\n第二行");
    submitPreset(*shop, form);
    // A successful submit empties both boxes.
    EXPECT_EQ(form.order, "");
    EXPECT_EQ(form.preset, "");
    EXPECT_EQ(form.note, gbk("差评预置已保存"));
    form.order = "1001";
    findPreset(*shop, form);
    // The stored preset comes back with its line break replaced by a space.
    EXPECT_EQ(form.preset, gbk("第一行 第二行"));
    EXPECT_EQ(form.note, gbk("已找到该订单的差评预置"));
}

// What each command did, said in the window; a save that failed keeps what
// the seller typed, to be saved again once the folder can be written.
TEST_F(SettingsWindow, EachCommandSaysWhatItDidAndAFailedSaveKeepsTheBoxes) {
    form.days = "7";
    submitSettings(*shop, form);
    EXPECT_EQ(form.note, gbk("已保存"));
    {
        test::WriteProtection readOnly(settings.path(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
        form.good = gbk("谢谢");
        submitSettings(*shop, form);
        // The failed save keeps the typed text and says the file could not be written.
        EXPECT_EQ(form.note, gbk("未能保存：设置文件无法写入"));
        form.order = "2002";
        form.preset = gbk("恶意差评");
        submitPreset(*shop, form);
        EXPECT_EQ(form.note, gbk("差评预置未能保存：设置文件无法写入"));
        // A failed preset submit leaves the order and preset boxes filled, ready to submit again.
        EXPECT_EQ(form.order, "2002");
        EXPECT_EQ(form.preset, gbk("恶意差评"));
    }
    // With the protection lifted, submitting the same boxes again succeeds.
    submitPreset(*shop, form);
    EXPECT_EQ(form.note, gbk("差评预置已保存"));
    // The failed write also left a line in the program log.
    EXPECT_NE(log.lines.end(), std::find_if(log.lines.begin(), log.lines.end(), [](const auto& l) {
                  return l.find("could not be written") != std::string::npos;
              }));
}

}  // namespace
}  // namespace tesmira
