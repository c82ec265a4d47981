/*
 * Checks the program's GBK text constants byte for byte, and the conversion between GBK and UTF-8.
 * The first test holds each escaped literal from gbk_texts.h next to its characters written
 * readably in this UTF-8 source and requires the two to match. The second checks that the
 * conversion works both ways on a known word and that input it cannot convert gives none instead
 * of a partial string.
 */
#include "text/gbk_texts.h"

#include <gtest/gtest.h>

#include "support/gbk_text.h"
#include "text/gbk_conversion.h"

namespace tesmira {
namespace {

// Every escaped literal of the program against the characters it stands for.
TEST(GbkTexts, EachLiteralHoldsTheGbkBytesOfItsCharacters) {
    // Rows must copy the program's text exactly, spaces and full-width punctuation included: "_好评
    // .TXT" keeps its space before the dot and "已切换到账号 " its trailing space, because the literals
    // are compared whole.
    const std::pair<std::string_view, std::string_view> literals[] = {
        {gbk::autoRateTimeKey, "自动评价时间"},
        {gbk::badRateContentKey, "差评内容"},
        {gbk::autoRateEnabledKey, "启用自动评价"},
        {gbk::confirmBadRatingKey, "差评前确认"},
        {gbk::defaultGoodRateText, "欢迎光临！"},
        {gbk::defaultBadRateText, "互相的！"},
        {gbk::goodTextFileEnding, "_好评 .TXT"},
        {gbk::badTextFileEnding, "_差评 .TXT"},
        {gbk::moreGoodTextsFileEnding, "_更多好评.TXT"},
        {gbk::handRatedBuyersFileEnding, "_不自动评价买家.TXT"},
        {gbk::daysUnit, "天"},
        {gbk::currentStatusText, "当前状态"},
        {gbk::loggedInText, "帐号登录成功，正在读取数据，请稍候！"},
        {gbk::enterVerificationCodeText, "请填入验证码！"},
        {gbk::ratingDoneText, "评价完成。"},
        {gbk::accountSwitchedPrefix, "已切换到账号 "},
        {gbk::handRatedRowNote, "该买家在不自动评价名单中，请手动评价。"},
        {gbk::badRatingsDoneText,
         "选择的订单已用‘差评’评价完成！请看看买家给的是什么评价再作处理。"},
        {gbk::badRatingCancelledText, "已取消差评，没有发出评价。"},
        {gbk::allOrdersRatedText, "全部订单已评价完成！"},
        {gbk::ordersFailedSuffix, " 个订单未得到淘宝确认，已留在列表中。"},
        {gbk::copiedSuffix, " 复制成功"},
        {gbk::trayBalloonText, "软件已经缩小到这里了，要使用时请点击此处打开！"},
        {gbk::sessionLapsedBalloonText, "登录已失效，请点击此处重新登录。"},
        {gbk::journalUnavailableText, "评价记录不可用，评价照常进行。"},
        {gbk::settingsSavedText, "已保存"},
        {gbk::settingsNotSavedText, "未能保存：设置文件无法写入"},
        {gbk::presetSavedText, "差评预置已保存"},
        {gbk::presetNotSavedText, "差评预置未能保存：设置文件无法写入"},
        {gbk::daysNoteText, "天。（注:当少于这个时间后程序将自动评价）"},
        {gbk::daysRefusedNote, "天。须为 1 到 15 的整数天，未保存。"},
        {gbk::daysAllOrdersNote, "天。即列表中的订单下次检查时全部评价。"},
        {gbk::thresholdRefusedText, "未保存：时限须为 1 到 15 天"},
        {gbk::tooManyGoodTextsText, "未保存：好评最多 10 条"},
        {gbk::goodTextTooLongText, "未保存：每条好评最多 255 字节"},
        {gbk::buyerListSavedText, "名单已保存"},
        {gbk::addedToBuyerListPrefix, "已加入不自动评价名单："},
        {gbk::removedFromBuyerListPrefix, "已移出不自动评价名单："},
        {gbk::buyersUnit, " 位买家"},
        {gbk::autoRatingPausedText, "自动评价已暂停"},
        {gbk::autoRatingResumedText, "自动评价已恢复"},
        {gbk::switchNotSavedSuffix, "（设置文件无法写入，仅本次运行有效）"},
        {gbk::presetNotFoundText, "未找到该订单的差评预置"},
        {gbk::ratingFailedPrefix, "评价失败："},
        {gbk::noAnswerReason, "淘宝没有回应"},
        {gbk::ratingUnconfirmedPrefix, "评价未确认："},
        {gbk::unconfirmedReason, "淘宝的回答中没有“评价成功”，评价可能已生效"},
        {gbk::mayBeRatedCause, "该订单可能已评价：上次提交未得到确认，淘宝已不再给出评价表单"},
        {gbk::notReadThroughText, "订单尚未读取完成，下次读取 "},
        {gbk::refusedReason, "淘宝没有确认这次评价"},
        {gbk::noFormReason, "淘宝没有给出该订单的评价表单"},
        {gbk::logInToStartText, "请登录卖家帐号，自动评价尚未开始。"},
        {gbk::readingSoldOrdersText, "正在读取已卖出订单（第 "},
        {gbk::pageSuffix, " 页）"},
        {gbk::readingDealTimesText, "正在读取评价到期时间（"},
        {gbk::runningLastReadText, "自动评价运行中：上次读取 "},
        {gbk::runningNextReadText, "，下次读取 "},
        {gbk::runningRatedTodayText, "，今日已评价 "},
        {gbk::pausedLastReadText, "自动评价已暂停：上次读取 "},
        {gbk::notYetTime, "--:--"},
        {gbk::sessionLapsedStateText, "登录已失效，请重新登录卖家帐号，自动评价已暂停。"},
        {gbk::verificationStateText, "淘宝要求输入验证码，自动评价已暂停。"},
        {gbk::unreachablePrefix, "无法连接淘宝："},
        {gbk::unreachableSinceText, "（自 "},
        {gbk::unreachableNextTryText, " 起），下次重试 "},
        {gbk::networkDownCause, "网络不可用"},
        {gbk::hostNotFoundCause, "找不到淘宝的服务器"},
        {gbk::refusedCause, "连接被拒绝"},
        {gbk::secureConnectionCause, "安全连接失败"},
        {gbk::timedOutCause, "连接超时"},
        {gbk::connectionLostCause, "连接中断"},
        {gbk::otherConnectionCause, "网络错误"},
        {gbk::unreadablePrefix, "无法读取"},
        {gbk::unreadableSuffix, "页面，淘宝页面可能已改变。"},
        {gbk::homePageName, "淘宝首页"},
        {gbk::soldOrdersPageName, "已卖出订单"},
        {gbk::orderDetailPageName, "订单详情"},
        {gbk::rateFormPageName, "评价表单"},
        {gbk::rateAnswerPageName, "评价结果"},
        {gbk::retryButtonText, "重试"},
        {gbk::unreachableTitle, "无法连接淘宝"},
        {gbk::retryAtText, "将于 "},
        {gbk::retryAtSuffix, " 自动重试。"},
        {gbk::causeColumn, "原因"},
        {gbk::shopColumn, "店铺"},
        {gbk::historySheetName, "评价记录"},
        {gbk::sessionLapsedCause, "登录已失效"},
        {gbk::noSuccessTextCause, "回答中没有“评价成功”"},
        {gbk::unreadableFormCause, "评价表单无法读取"},
        {gbk::autoRatedPrefix, "已自动评价 "},
        {gbk::autoRatedOrders, " 个订单（"},
        {gbk::closingParenthesis, "）"},
        {gbk::ideographicComma, "，"},
        {gbk::failedCountSuffix, " 个未确认"},
        {gbk::countUnit, " 个"},
        {gbk::timeColumn, "时间"},
        {gbk::orderNumberColumn, "订单编号"},
        {gbk::buyerColumn, "买家"},
        {gbk::ratingColumn, "评价"},
        {gbk::sourceColumn, "来源"},
        {gbk::outcomeColumn, "结果"},
        {gbk::textColumn, "内容"},
        {gbk::goodRatingWord, "好评"},
        {gbk::badRatingWord, "差评"},
        {gbk::automaticWord, "自动"},
        {gbk::doubleClickWord, "双击"},
        {gbk::orderMenuWord, "菜单"},
        {gbk::confirmedWord, "成功"},
        {gbk::unconfirmedWord, "未确认"},
        {gbk::refusedWord, "被拒绝"},
        {gbk::noFormWord, "无评价表单"},
        {gbk::noAnswerWord, "无应答"},
        {gbk::pendingListName, "超级列表1"},
        {gbk::ratedListName, "超级列表2"},
        {gbk::otherSideRatedStatus, "对方已评"},
        {gbk::buyerRatedText, "买家已评价"},
        {gbk::rateSuccessText, "评价成功 - 淘！我喜欢"},
    };
    for (const auto& [literal, characters] : literals) {
        // Each literal must equal what test::gbk makes of its characters; streaming the characters
        // into the failure message names the row that differs, where the GBK bytes alone would
        // print unreadably.
        EXPECT_EQ(literal, test::gbk(characters)) << characters;
    }
    // Lengths in bytes, not characters: each of the five characters of "欢迎光临！", the full-width
    // exclamation mark among them, takes two bytes in GBK, giving 10, and the four of "互相的！" give
    // 8.
    EXPECT_EQ(gbk::defaultGoodRateText.size(), 10u);
    EXPECT_EQ(gbk::defaultBadRateText.size(), 8u);
}

TEST(GbkConversion, RoundTripsAndRefusesInvalidInput) {
    // A known two-character word, converted in each direction, must give the other side exactly.
    EXPECT_EQ(utf8FromGbk("\xBA\xC3\xC6\xC0"), std::optional<std::string>("好评"));
    EXPECT_EQ(gbkFromUtf8("好评"), std::optional<std::string>("\xBA\xC3\xC6\xC0"));
    // Empty input is a success with an empty result, kept apart from failure.
    EXPECT_EQ(utf8FromGbk(""), std::optional<std::string>(""));
    // Input may end in the middle of a character: the trailing lead byte fails the whole string,
    // even though the "a" before it would convert.
    EXPECT_FALSE(utf8FromGbk("a\xBA").has_value()) << "a lead byte without its trail byte";
    // Bytes that form no GBK character are refused as well, rather than passed through or
    // replaced.
    EXPECT_FALSE(utf8FromGbk("\xFF\xFF").has_value());
    // The refusal holds the other way too: one UTF-8 character outside GBK makes the whole
    // conversion none.
    EXPECT_FALSE(gbkFromUtf8("\xF0\x9F\x98\x80").has_value()) << "an emoji has no GBK form";
}

}  // namespace
}  // namespace tesmira
