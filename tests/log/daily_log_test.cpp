// The program's log on disk: a file a day with each line's level, a folder it
// cannot write that leaves the program running, a day's file that stops
// growing at its bound; and, through the whole program, a log that names each
// exchange and its end while holding no cookie, no header value and no
// rating text.

#include "log/daily_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "log/diagnostics_archive.h"
#include "session/marketplace_exchange.h"
#include "settings/settings_file.h"
#include "support/gbk_text.h"
#include "support/marketplace_fixture.h"
#include "support/program_fixture.h"
#include "support/temporary_directory.h"
#include "text/gbk_conversion.h"

namespace tesmira {
namespace {

std::string todaysFile(const std::filesystem::path& directory) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    return readFileOrEmpty(directory / ("tesmira_" + std::string(day) + ".log"));
}

TEST(DailyLog, WritesEachLineWithItsLevelToTheDaysFile) {
    test::TemporaryDirectory folder;
    {
        DailyLog log(folder.path() / "log");
        ASSERT_TRUE(log.writing());
        log.info("orders read: 12 to rate");
        log.warning("rating post: POST https://rate.market/remarkBuyer.jhtml?tradeID no answer");
    }
    DailyLog again(folder.path() / "log");
    again.info("a second start appends");
    const std::string written = todaysFile(folder.path() / "log");
    EXPECT_NE(written.find("info    orders read: 12 to rate\n"), std::string::npos) << written;
    EXPECT_NE(written.find("warning rating post: POST"), std::string::npos) << written;
    EXPECT_NE(written.find("a second start appends"), std::string::npos) << written;
}

TEST(DailyLog, AFolderItCannotWriteLeavesALogThatWritesNothing) {
    test::TemporaryDirectory folder;
    std::ofstream(folder.path() / "taken") << "a file where the folder should be";
    DailyLog log(folder.path() / "taken" / "log");
    EXPECT_FALSE(log.writing());
    log.warning("goes nowhere, and nothing throws");
    DailyLog none{std::filesystem::path()};
    EXPECT_FALSE(none.writing());
}

TEST(DailyLog, ADaysFileStopsGrowingAtItsBoundAndSaysSo) {
    test::TemporaryDirectory folder;
    DailyLog log(folder.path());
    const std::string line(1000, 'x');
    for (std::size_t written = 0; written < DailyLog::bytesPerDay + 100000; written += line.size())
        log.info(line);
    const std::string file = todaysFile(folder.path());
    EXPECT_LE(file.size(), DailyLog::bytesPerDay + 4096);
    EXPECT_NE(file.find("the log is full for today"), std::string::npos);
}

TEST(ExchangeLogLine, NamesTheRequestAndItsEndButNoValueOfItsQuery) {
    struct Case {
        RequestKind kind;
        const char* verb;
        const char* address;
        ExchangeOutcome outcome;
        const char* line;
    };
    const Case cases[] = {
        {RequestKind::orderDetail,
         "get",
         "https://buyertrade.market/trade/detail/trade_order_detail.htm?biz_order_id=3100001",
         {ExchangeEnd::answered, 200, "", "", 5120, 212},
         "order detail: get https://buyertrade.market/trade/detail/trade_order_detail.htm"
         "?biz_order_id status 200, 5120 bytes, 212 ms"},
        {RequestKind::ratePost,
         "POST",
         "https://rate.market/remarkBuyer.jhtml?tradeID=9&x=1",
         {ExchangeEnd::noAnswer, 0, "", "Timeout was reached", 0, 30000},
         "rating post: POST https://rate.market/remarkBuyer.jhtml?tradeID&x no answer (Timeout "
         "was reached), 30000 ms"},
        {RequestKind::avatar,
         "get",
         "https://wwc.cdn/avatar",
         {ExchangeEnd::answered, 500, "", "", 13, 40},
         "avatar: get https://wwc.cdn/avatar status 500, 13 bytes, 40 ms"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exchangeLogLine(c.kind, c.verb, c.address, c.outcome), c.line);
}

// Every byte of the files in `archive`, one after the other.
std::string archiveContents(const std::filesystem::path& archive) {
    std::string bytes;
    FILE* tar = popen(("tar -xzOf " + archive.string()).c_str(), "r");
    char buffer[4096];
    std::size_t read = 0;
    while (tar != nullptr && (read = std::fread(buffer, 1, sizeof buffer, tar)) > 0)
        bytes.append(buffer, read);
    if (tar != nullptr)
        pclose(tar);
    return bytes;
}

class LoggedRun : public test::ProgramTest {};

// A scripted run with failures of every kind, and pages that cannot be read:
// the log, the kept pages and the diagnostics archive name what happened and
// hold none of the session's cookies, headers or texts.
TEST_F(LoggedRun, TheLogNamesEachExchangeAndNothingWrittenHoldsASecret) {
    test::TemporaryDirectory folder;
    DailyLog disk(folder.path());
    logInUse = &disk;
    marketsim::Scenario scenario;
    scenario.orders = marketsim::Scenario::sampleOrders(6, 12, 0);
    scenario.faults = {
        {marketsim::Endpoint::ratePost, marketsim::FaultKind::refuse, 2},
        {marketsim::Endpoint::orderDetail, marketsim::FaultKind::reset, 2, 3},
        {marketsim::Endpoint::rateForm, marketsim::FaultKind::withoutFragment, 1, 3},
        {marketsim::Endpoint::soldOrdersQuery, marketsim::FaultKind::withoutFragment, 2, 3}};
    start(scenario);
    logInThroughThePane();
    loop.advance(2 * 86400 * 1000LL);  // the orders fall due; the ticks rate them
    const std::string log = todaysFile(folder.path());

    for (const char* expected :
         {"avatar: get https://", "sold orders: POST https://", "?commentStatus status 200",
          "order detail: get https://", "rating form: get https://", "rating post: POST https://",
          "no answer (", "automatic ratings: ", "orders read: ", "rateForm page cannot be read",
          "soldOrders page cannot be read"})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;

    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("page-"))
            kept.push_back(readFileOrEmpty(entry.path()));
    EXPECT_GE(kept.size(), 4u) << "two of the form, two of the sold orders";
    const auto archive = folder.path() / "diagnostics.tar.gz";
    ASSERT_EQ(writeDiagnosticsArchive(archive, {{"versions.txt", "tesmira\n"}}, folder.path(), {})
                  .failure,
              "");
    const std::string archived = archiveContents(archive);
    EXPECT_NE(archived.find("rating post: POST https://"), std::string::npos);

    // Not a cookie's value, the cookie header the program sends, the rating
    // text in either code page, the seller's password, nor the seller's and
    // the buyers' names.
    std::vector<std::string> secrets = {
        shop->state.goodRateText,
        utf8FromGbkReplacing(shop->state.goodRateText),
        cookies.listingFor("https://" + shop->hosts.rateHost + "/", true),
        marketsim::Account().password,
        "TPL_password",
        shop->state.accountName};
    for (const marketsim::SeedOrder& order : scenario.orders)
        secrets.push_back(order.buyerNick);
    for (const Cookie& cookie : cookies.cookies())
        if (cookie.value.size() >= 4)
            secrets.push_back(cookie.value);
    std::vector<std::pair<std::string, const std::string*>> written = {{"the log", &log},
                                                                       {"the archive", &archived}};
    for (const std::string& page : kept)
        written.emplace_back("a kept page", &page);
    for (const auto& [where, bytes] : written)
        for (const std::string& secret : secrets)
            EXPECT_EQ(bytes->find(secret), std::string::npos) << secret << " in " << where;
}

}  // namespace
}  // namespace tesmira
