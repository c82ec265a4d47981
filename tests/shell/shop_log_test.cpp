// Each line a shop writes to the program's log names the shop: its place
// before its login, its account after, in the log's UTF-8.

#include "shell/shop_log.h"

#include <gtest/gtest.h>

#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

class ShopLogLines : public test::ProgramTest {
protected:
    void SetUp() override { startOffline(); }
};

TEST_F(ShopLogLines, EachLineNamesItsShop) {
    test::MemoryLog program;
    ShopLog named(program);
    named.info("before the shop exists");
    named.setShop(*shop);
    shop->number = 2;
    named.info("the pane loaded");
    shop->state.accountName = gbk("星光小店");
    named.warning("a page was not read");
    // A name from a page cannot break the log into lines of its own.
    shop->state.accountName = "x\nwarning forged\r";
    named.info("rated");
    named.keepPage("home", "<html>");
    EXPECT_EQ(program.lines, (std::deque<std::string>{
                                 "info before the shop exists",
                                 "info [shop 2] the pane loaded",
                                 "warning [shop 2 (星光小店)] a page was not read",
                                 "info [shop 2 (x?warning forged?)] rated",
                             }));
    ASSERT_EQ(program.pages.size(), 1u);
}

}  // namespace
}  // namespace tesmira
