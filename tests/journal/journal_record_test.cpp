// Every rating attempt reaches the journal, a real SQLite file, whoever
// started it and however it ended; a journal that cannot be written, or a
// damaged one, stops nothing; an order the journal shows confirmed is not
// posted again by the automatic tick, after a restart too.

#include <gtest/gtest.h>

#include "journal/sqlite_journal.h"
#include "orders/rating_schedule.h"
#include "rating/rating_commands.h"
#include "settings/settings_file.h"
#include "shell/window_chrome.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"
#include "support/write_protection.h"
#include "text/gbk_conversion.h"

namespace tesmira {
namespace {

using marketsim::Endpoint;
using marketsim::FaultKind;
using test::gbk;

class JournalRecord : public test::ProgramTest {
protected:
    JournalRecord() { openJournal(); }

    // The journal file in the data directory, opened as the program opens it
    // when it starts.
    void openJournal() {
        sqlite.reset();
        sqlite = std::make_unique<SqliteJournal>(journalFile);
        journalInUse = sqlite.get();
    }
    std::vector<JournalEntry> recorded() { return sqlite->page({}, 0, 100); }

    test::TemporaryDirectory data;
    std::filesystem::path journalFile = journalFileIn(data.path() / "Tesmira");
    std::unique_ptr<SqliteJournal> sqlite;

    // One order due at the first tick, one pending and one rated by its
    // buyer far from their deadlines.
    void startWith(std::vector<marketsim::FaultRule> faults) {
        marketsim::Scenario scenario;
        scenario.orders = {order("3100000000000001", 2, false, "春风十里"),
                           order("3100000000000002", 12, false, "张三丰"),
                           order("3100000000000003", 12, true, "淘气包")};
        scenario.faults = std::move(faults);
        start(scenario);
        logInThroughThePane();
    }
    // A minute after the lookup's pauses, a second for each pending order.
    void advanceToTheFirstTick() { loop.advance(63000); }
};

struct Source {
    const char* name;
    RatingSource source;
    const char* orderId;
    const char* buyer;
    bool good;
};

const Source sources[] = {
    {"TheTick", RatingSource::automatic, "3100000000000001", "春风十里", true},
    {"PendingDoubleClick", RatingSource::doubleClick, "3100000000000002", "张三丰", true},
    {"RatedDoubleClick", RatingSource::doubleClick, "3100000000000003", "淘气包", false},
    {"OrderMenu", RatingSource::orderMenu, "3100000000000003", "淘气包", false},
};

struct Outcome {
    const char* name;
    RatingOutcome outcome;
    std::vector<marketsim::FaultRule> faults;
    const char* cause;  // as the history shows it
};

const Outcome outcomes[] = {
    {"Confirmed", RatingOutcome::confirmed, {}, ""},
    // The marketplace's answer without its success text: unconfirmed, for
    // the rating may have been taken.
    {"Unconfirmed",
     RatingOutcome::unconfirmed,
     {{Endpoint::ratePost, FaultKind::refuse}},
     "回答中没有“评价成功”"},
    {"NoForm", RatingOutcome::noForm, {{Endpoint::rateForm, FaultKind::serverError}}, "HTTP 500"},
    {"NoAnswer", RatingOutcome::noAnswer, {{Endpoint::rateForm, FaultKind::reset}}, "连接中断"},
};

class EachSourceAndOutcome : public JournalRecord,
                             public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EachSourceAndOutcome, IsRecordedWithItsFields) {
    const Source& source = sources[std::get<0>(GetParam())];
    const Outcome& outcome = outcomes[std::get<1>(GetParam())];
    startWith(outcome.faults);
    const std::int64_t before = loop.clock.now().secondsSinceEpoch;
    switch (std::get<0>(GetParam())) {
        case 0:
            advanceToTheFirstTick();
            break;
        case 1:
            pendingList.select({pendingList.findRow(source.orderId)});
            doubleClick(ListRole::pending);
            break;
        case 2:
            ratedList.select({0});
            doubleClick(ListRole::rated);
            break;
        default:
            ratedList.select({0});
            rateSelected(ListRole::rated);
    }
    const std::vector<JournalEntry> entries = recorded();
    ASSERT_EQ(entries.size(), 1u);
    const JournalEntry& entry = entries[0];
    EXPECT_EQ(entry.outcome, outcome.outcome);
    EXPECT_EQ(entry.cause, outcome.cause);
    EXPECT_EQ(entry.source, source.source);
    EXPECT_EQ(entry.orderId, source.orderId);
    EXPECT_EQ(entry.buyerName, source.buyer);
    EXPECT_EQ(entry.account, "星光小店");
    EXPECT_EQ(entry.good, source.good);
    EXPECT_EQ(entry.text, source.good ? "欢迎光临！" : "互相的！");
    EXPECT_GE(entry.time, before);
    EXPECT_LE(entry.time, loop.clock.now().secondsSinceEpoch);
}

INSTANTIATE_TEST_SUITE_P(JournalRecord, EachSourceAndOutcome,
                         testing::Combine(testing::Range(0, 4), testing::Range(0, 4)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(sources[std::get<0>(info.param)].name) +
                                    outcomes[std::get<1>(info.param)].name;
                         });

// A read-only disk: the ratings go out all the same, and the status bar
// says once, after the rating that found it, that the journal is unavailable.
TEST_F(JournalRecord, AJournalThatCannotBeWrittenStopsNoRatingAndIsReportedOnce) {
    sqlite.reset();
    std::filesystem::remove_all(journalFile.parent_path());
    std::filesystem::create_directories(journalFile.parent_path());
    // Read-only for the whole run: the journal is tried again at each attempt.
    const test::WriteProtection readOnly(
        journalFile.parent_path(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    openJournal();
    ASSERT_FALSE(sqlite->available());
    startWith({});
    pendingList.select({pendingList.findRow("3100000000000002")});
    doubleClick(ListRole::pending);
    EXPECT_EQ(statusBar.parts[1], gbk("评价记录不可用，评价照常进行。"));
    advanceToTheFirstTick();
    EXPECT_EQ(marketplace->site().ratings().size(), 2u) << "both ratings went out";
    EXPECT_EQ(statusBar.parts[1], gbk("已自动评价 1 个订单（09:01）"));
    const auto said = std::count(statusBar.history.begin(), statusBar.history.end(),
                                 gbk("评价记录不可用，评价照常进行。"));
    EXPECT_EQ(said, 1);
}

// A journal damaged before the start: the rating goes out, the damaged file
// is kept aside, and a new journal holds the attempt.
TEST_F(JournalRecord, ADamagedJournalIsKeptAsideAndTheRatingGoesOn) {
    sqlite.reset();
    const std::string damaged(8192, '\x5A');
    ASSERT_TRUE(replaceFile(journalFile, damaged));
    openJournal();
    startWith({});
    advanceToTheFirstTick();
    ASSERT_EQ(marketplace->site().ratings().size(), 1u);
    ASSERT_FALSE(sqlite->setAside().empty());
    EXPECT_EQ(readFileOrEmpty(sqlite->setAside()), damaged);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].orderId, "3100000000000001");
}

// The program rated the order and was restarted; the marketplace, catching
// up, still lists it. The tick does not post it again; the seller still can.
TEST_F(JournalRecord, AnOrderConfirmedBeforeARestartIsNotPostedAgainAutomatically) {
    JournalEntry before;
    before.account = "星光小店";
    before.orderId = "3100000000000001";
    before.outcome = RatingOutcome::confirmed;
    ASSERT_TRUE(sqlite->record(before));
    openJournal();  // the restart
    startWith({});
    advanceToTheFirstTick();
    EXPECT_TRUE(marketplace->site().ratings().empty());
    EXPECT_EQ(pendingList.findRow("3100000000000001"), -1);

    pendingList.insertRow(0, "3100000000000001");  // listed again; the seller rates it by hand
    pendingList.select({0});
    doubleClick(ListRole::pending);
    ASSERT_EQ(marketplace->site().ratings().size(), 1u);
    EXPECT_EQ(marketplace->site().ratings()[0].orderId, "3100000000000001");
}

TEST_F(JournalRecord, AnAutomaticTickSaysWhatItRatedAndTheTrayTipCountsTheDay) {
    marketsim::Scenario scenario;
    scenario.orders = {order("3100000000000001", 2, false, "春风十里"),
                       order("3100000000000002", 3, false, "张三丰"),
                       order("3100000000000004", 4, false, "快乐的小猫咪")};
    scenario.faults = {{Endpoint::ratePost, FaultKind::refuse, 2}};
    start(scenario);
    logInThroughThePane();
    loop.advance(63000);
    EXPECT_EQ(statusBar.parts[1], gbk("已自动评价 2 个订单（09:01），1 个未确认"));
    EXPECT_EQ(tray.tip,
              gbk("星光小店\n自动评价运行中：上次读取 09:00，下次读取 09:30，今日已评价 2 个"));
}

}  // namespace
}  // namespace tesmira
