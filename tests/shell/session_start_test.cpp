/*
 * Checks the bytes of buildWindowIcon's result: the pixel input is copied between fixed header
 * fields and a zero mask, and empty input gives a default canvas. Also checks that startSession
 * ignores a page without the profile block, reads only the first block, and opens the settings
 * once an account is known.
 */
#include "shell/session_start.h"

#include <gtest/gtest.h>

#include "pages/account_profile.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

// Reads `size` bytes starting at `offset` as an unsigned little-endian number, highest byte first.
// For example, bytes 0x28 0x00 give 0x0028, which is 40.
std::uint32_t littleEndian(const std::string& bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

TEST(BuildWindowIcon, KeepsTheTemplatesHeadersAndMaskAroundThePixels) {
    std::string pixels;
    // The values run 0 to 250 and then wrap. A copy that is shifted or cut short would therefore
    // not match the input.
    for (int i = 0; i < 3072; ++i)
        pixels += static_cast<char>(i % 251);
    const std::string icon = buildWindowIcon(pixels);
    ASSERT_EQ(icon.size(), 3262u);
    // Each entry is an offset, a width in bytes and the value expected there. All are read through
    // littleEndian.
    const std::tuple<std::size_t, int, std::uint32_t> fields[] = {
        {0, 2, 0},   {2, 2, 1},   {4, 2, 1},  {6, 1, 32},    {7, 1, 32},  {8, 1, 0},
        {9, 1, 0},   {10, 2, 0},  {12, 2, 0}, {14, 4, 3240}, {18, 4, 22}, {22, 4, 40},
        {26, 4, 32}, {30, 4, 64}, {34, 2, 1}, {36, 2, 24},   {38, 4, 0},  {42, 4, 3200},
    };
    for (const auto& [offset, size, value] : fields) {
        EXPECT_EQ(littleEndian(icon, offset, size), value) << "at " << offset;
    }
    // The layout the assertions walk is 16 zero bytes from offset 46, the pixels from 62 for 3072
    // bytes, then 128 zero bytes from 3134. 3134 + 128 = 3262, the size asserted above.
    EXPECT_EQ(icon.substr(46, 16), std::string(16, '\0'));
    EXPECT_EQ(icon.substr(62, 3072), pixels);
    EXPECT_EQ(icon.substr(3134), std::string(128, '\0')) << "every pixel opaque";
    // An empty pixel string gives a canvas whose every byte is 0xFF.
    EXPECT_EQ(buildWindowIcon("").substr(62, 3072), std::string(3072, '\xFF'))
        << "the blank canvas";
}

class SessionStart : public test::ProgramTest {};

TEST_F(SessionStart, APageWithoutTheProfileChangesNothingAndTheFirstProfileWins) {
    startOffline();
    handle([&] {
        // The profile text appears here, but not inside its span. No account is set and the
        // settings stay disabled.
        return startSession(*shop, "<html>" + gbk("编辑资料") + " without its span</html>");
    });
    EXPECT_TRUE(shop->state.accountName.empty());
    EXPECT_FALSE(window.settingsEnabled);

    const auto block = [](const std::string& name, const std::string& id) {
        return "<span>" + gbk("编辑资料") +
               "</span><img src=\"//wwc.alicdn.com/a.png\">\n<input value=\"" + name +
               "\"><input value=\"" + id + "\">";
    };
    // Two complete blocks on one page: the first block's name and id are taken, and the second is
    // ignored.
    handle([&] {
        return startSession(*shop, block(gbk("第一店"), "111") + block(gbk("第二店"), "222"));
    });
    EXPECT_EQ(shop->state.accountName, gbk("第一店"));
    EXPECT_EQ(shop->state.sellerNumId, "111");
    // The program runs offline, so the avatar request fails. The image stays empty and the icon
    // falls back to the blank canvas's.
    EXPECT_TRUE(shop->state.avatarImage.empty()) << "no request object: the avatar request failed";
    EXPECT_EQ(window.icon, buildWindowIcon("")) << "the icon of the blank canvas";
    EXPECT_TRUE(window.settingsEnabled);
    EXPECT_EQ(shop->state.activeListName, gbk("超级列表1"));
}

}  // namespace
}  // namespace tesmira
