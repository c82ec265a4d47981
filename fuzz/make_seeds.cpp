// Writes each fuzz target's seed corpus from the simulated marketplace's own
// pages and the settings store's own files, so that fuzzing starts from the
// shapes the program really reads.
//   tesmira_fuzz_seeds <directory>

#include <fstream>
#include <iostream>

#include "pages.h"
#include "scenario.h"
#include "settings/settings_store.h"
#include "site_pages.h"

namespace fs = std::filesystem;

namespace {

// The directory chain is created first. Opening in binary keeps GBK and other non-text bytes
// exactly as given, and an existing file of that name is overwritten.
void write(const fs::path& directory, const std::string& name, const std::string& bytes) {
    fs::create_directories(directory);
    std::ofstream(directory / name, std::ios::binary) << bytes;
}

// Reads the file as raw bytes; if it cannot be opened, the stream fails and the result is empty.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    // With no directory, or more than one argument, it writes nothing and exits with 2.
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <directory>\n";
        return 2;
    }
    const fs::path root = argv[1];
    using namespace marketsim;
    const Account account;
    // Four sample orders; the two detail pages below use the first two.
    const auto orders = Scenario::sampleOrders(4);

    write(root / "account_profile_fuzz", "home.html", homePage(account, "wwc.cdn.localhost"));

    std::vector<SoldOrderRow> rows;
    for (const SeedOrder& order : orders)
        rows.push_back(
            {order.orderId, order.buyerNick, gbk(order.buyerRated ? "对方已评" : "双方未评")});
    write(root / "sold_orders_page_fuzz", "page1.html", soldOrdersAnswer(rows, 1, 2, 200));
    write(root / "sold_orders_page_fuzz", "empty.html", soldOrdersAnswer({}, 3, 1, 100));

    write(root / "deal_time_fuzz", "data_field.html",
          orderDetailPage(orders[0], "2026-12-01 10:20:30"));
    write(root / "deal_time_fuzz", "confirm_element.html",
          orderDetailPage(orders[1], "2026-11-30 23:59:59"));
    // A bare time text with one-digit fields, beside the two pages, so the time reader is also
    // seeded without a page around it.
    write(root / "deal_time_fuzz", "time.txt", "2026-2-3 4:5:6");

    write(root / "rate_form_fuzz", "two_items.html",
          rateFormPage(sampleRateForm(orders[0].orderId, 2), 200));

    write(root / "encode_form_value_fuzz", "chinese.txt", gbk("谢谢惠顾，欢迎再来！ A-z_0.9"));
    // Ends on a byte that opens a two-byte GBK character with nothing after it.
    write(root / "encode_form_value_fuzz", "lead_byte_last.txt", "ok\xB0");

    // The name _tb_sess appears twice, so splitting the text in half for the merge can give both
    // listings the same cookie.
    write(root / "cookie_texts_fuzz", "listings.txt",
          "_tb_sess=s1x22; tracknick=%E6%98%9F; lgc=demo" + gbk("　") +
              "; cna=AbC; _tb_sess=s2x22; t=9");
    write(root / "cookie_texts_fuzz", "address.txt",
          "https://trade.market.localhost:8443/trade/itemlist/list_sold_items.htm?x=1");

    write(root / "redirect_policy_fuzz", "login.txt",
          "https://login.market.localhost:8443/member/login.jhtml?redirectURL=https%3A%2F%2F"
          "i.market.localhost%3A8443%2Fmy_taobao.htm");
    // Before the "@" is user information, so the address's host is elsewhere.localhost and not
    // market.localhost.
    write(root / "redirect_policy_fuzz", "elsewhere.txt",
          "https://market.localhost@elsewhere.localhost/");

    write(root / "account_text_fuzz", "gbk.txt", gbk("谢谢惠顾\r\n欢迎再来"));
    // Starts with the UTF-8 byte-order mark and uses a bare line feed, while the GBK seed uses a
    // carriage return and a line feed.
    write(root / "account_text_fuzz", "utf8.txt", "\xEF\xBB\xBF谢谢惠顾\n欢迎再来");
    write(root / "account_text_fuzz", "utf16.txt", "\xFF\xFE\x22\x8C\x22\x8C");

    // The settings store writes real files here, and they are copied into the corpus.
    const fs::path settings = root / "settings-scratch";
    fs::create_directories(settings);
    tesmira::SharedState shop;
    shop.accountName = gbk("星光小店");
    tesmira::saveAutoRateDays(settings, shop, 7);
    // A second account, so the store holds more than one name. This one also gets a bad-rating
    // preset.
    shop.accountName = gbk("隔壁小铺");
    tesmira::saveAutoRateDays(settings, shop, 12);
    tesmira::saveBadRatePreset(settings, shop, "3100000000001000", gbk("拍下不付款"));
    write(root / "settings_ini_fuzz", "config.ini", fileBytes(settings / "Config.ini"));
    // Every account file goes to the same name, presets.ini, so if there are several, the last one
    // visited is what remains.
    for (const auto& entry : fs::directory_iterator(settings))
        if (entry.path().extension() == ".ini" && entry.path().filename() != "Config.ini")
            write(root / "settings_ini_fuzz", "presets.ini", fileBytes(entry.path()));
    // Removed, so only the corpus directories remain under the root.
    fs::remove_all(settings);
    return 0;
}
