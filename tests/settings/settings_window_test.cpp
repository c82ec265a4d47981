/*
 * Drives the settings window through an in-memory form against a program started offline. It
 * checks what the window shows on opening, what its submit, find-preset and submit-preset commands
 * save and say, and how a save into an unwritable folder behaves. Each test starts from the
 * fixture's settings folder. Its rate texts and auto-rate days are loaded into the shared state
 * before the window is created, so the window opens on those values.
 */
#include "shell/settings_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"
#include "support/write_protection.h"

namespace tesmira {
namespace {

using test::gbk;

// Stands in for the window's controls: every getter and setter reads or writes a plain string, so
// a test sets a box by assigning its field and reads back what the code put there. close only
// raises the flag, and showNote keeps the last note.
struct MemoryForm final : SettingsForm {
    std::string good, bad, days, order, preset;
    bool closed = false;
    std::string goodText() const override { return good; }
    void setGoodText(std::string_view t) override { good = t; }
    std::string badText() const override { return bad; }
    void setBadText(std::string_view t) override { bad = t; }
    std::string daysText() const override { return days; }
    void setDaysText(std::string_view t) override { days = t; }
    std::string presetOrder() const override { return order; }
    void setPresetOrder(std::string_view t) override { order = t; }
    std::string presetText() const override { return preset; }
    void setPresetText(std::string_view t) override { preset = t; }
    void close() override { closed = true; }
    void showNote(std::string_view t) override { note = t; }
    std::string note;
};

class SettingsWindow : public test::ProgramTest {
protected:
    // The rate texts are read only after the account name is set, since their files are named
    // after the account, as the paths below show. The window is created last so it opens on the
    // loaded values.
    void SetUp() override {
        startOffline();
        program->state.accountName = gbk("店主");
        loadRateTexts(settings.path(), program->state);
        loadAutoRateDays(settings.path(), program->state);
        onSettingsWindowCreated(*program, form);
    }
    MemoryForm form;
};

TEST_F(SettingsWindow, OpensWithTheCurrentValues) {
    EXPECT_EQ(form.good, gbk("欢迎光临！"));
    EXPECT_EQ(form.bad, gbk("互相的！"));
    EXPECT_EQ(form.days, "5");
    EXPECT_FALSE(form.closed);

    // With no account name, the window closes itself on creation instead of showing values.
    program->state.accountName.clear();
    MemoryForm withoutAccount;
    onSettingsWindowCreated(*program, withoutAccount);
    EXPECT_TRUE(withoutAccount.closed);
}

TEST_F(SettingsWindow, SubmittingSavesTheThresholdAndTheTextsThatAreNotEmpty) {
    // An empty days box keeps the threshold already in force, here 5, and an empty good-text box
    // leaves both the state and its file as they were. The non-empty bad text reaches its own
    // account-named file.
    form.days = "";
    form.good = "";
    form.bad = gbk("差评");
    submitSettings(*program, form);
    EXPECT_EQ(program->state.autoRateDays, 5);
    EXPECT_EQ(program->state.goodRateText, gbk("欢迎光临！")) << "an emptied box changes nothing";
    EXPECT_EQ(readFileOrEmpty(settings.path() / "店主_好评 .TXT"), gbk("欢迎光临！"));
    EXPECT_EQ(readFileOrEmpty(settings.path() / "店主_差评 .TXT"), gbk("差评"));
    EXPECT_NE(readFileOrEmpty(settings.path() / "Config.ini").find("=5"), std::string::npos);
}

TEST_F(SettingsWindow, PresetsAreFoundAndSubmitted) {
    // Order 1001 has no saved preset yet, so the find leaves the box's text alone and only shows a
    // note.
    form.preset = "kept";
    form.order = "1001";
    findPreset(*program, form);
    EXPECT_EQ(form.preset, "kept") << "no preset: the box keeps its text";
    EXPECT_EQ(form.note, gbk("未找到该订单的差评预置"));

    form.preset = "";
    submitPreset(*program, form);
    EXPECT_EQ(form.order, "1001") << "an empty box: nothing done, nothing cleared";

    // The CRLF line break is saved as a space, as the later find shows; a successful save clears
    // both boxes, and a successful find clears the note.
    form.preset = gbk("第一行\r\n第二行");
    submitPreset(*program, form);
    EXPECT_EQ(form.order, "");
    EXPECT_EQ(form.preset, "");
    EXPECT_EQ(form.note, gbk("差评预置已保存"));
    form.order = "1001";
    findPreset(*program, form);
    EXPECT_EQ(form.preset, gbk("第一行 第二行"));
    EXPECT_EQ(form.note, "");
}

// What each command did, said in the window; a save that failed keeps what
// the seller typed, to be saved again once the folder can be written.
TEST_F(SettingsWindow, EachCommandSaysWhatItDidAndAFailedSaveKeepsTheBoxes) {
    form.days = "7";
    submitSettings(*program, form);
    EXPECT_EQ(form.note, gbk("已保存"));
    {
        // Leaves the folder readable but not writable while this scope lasts; the permissions come
        // back when readOnly is destroyed.
        test::WriteProtection readOnly(settings.path(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
        form.good = gbk("谢谢");
        submitSettings(*program, form);
        EXPECT_EQ(form.note, gbk("未能保存：设置文件无法写入"));
        form.order = "2002";
        form.preset = gbk("恶意差评");
        submitPreset(*program, form);
        EXPECT_EQ(form.note, gbk("差评预置未能保存：设置文件无法写入"));
        EXPECT_EQ(form.order, "2002");
        EXPECT_EQ(form.preset, gbk("恶意差评"));
    }
    // The boxes kept from the failed save are submitted unchanged once the folder can be written
    // again, and the earlier failure was also written to the log.
    submitPreset(*program, form);
    EXPECT_EQ(form.note, gbk("差评预置已保存"));
    EXPECT_NE(log.lines.end(), std::find_if(log.lines.begin(), log.lines.end(), [](const auto& l) {
                  return l.find("could not be written") != std::string::npos;
              }));
}

}  // namespace
}  // namespace tesmira
