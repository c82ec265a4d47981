/*
 * Gathers the program's fixed Chinese texts as inline constexpr string_views, so each has one
 * definition across all translation units and its size() is its byte count with no terminating
 * zero. Many are whole messages. Others are pieces, prefixes ending in a space or colon and
 * suffixes starting with one, that are joined around a number, time or name and read right only in
 * the order their comments give. A double-byte character is a lead byte from 0x81 up plus a second
 * byte, and adjacent literals are joined before use, so a break between two literals may fall
 * inside a character without harm.
 */
#pragma once
// The program's own Chinese texts, as the GBK bytes that the marketplace's
// pages and the settings files use. They are spelled as byte escapes so that
// the compiled program holds GBK whatever encoding the source is read in; the
// characters stand in the comment beside each one, and a test checks every
// escape against a conversion of those characters.

#include <string_view>

namespace tesmira::gbk {

// settings files
inline constexpr std::string_view autoRateTimeKey =
    "\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xCA\xB1\xBC\xE4";  // 自动评价时间
// Like the key above, these bytes are double-byte characters only, with no ASCII and no blanks, so
// the key takes twice as many bytes as characters: 8 bytes for the 4 characters beside it.
inline constexpr std::string_view badRateContentKey =
    "\xB2\xEE\xC6\xC0\xC4\xDA\xC8\xDD";  // 差评内容
inline constexpr std::string_view autoRateEnabledKey =
    "\xC6\xF4\xD3\xC3\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB";  // 启用自动评价
inline constexpr std::string_view confirmBadRatingKey =
    "\xB2\xEE\xC6\xC0\xC7\xB0\xC8\xB7\xC8\xCF";  // 差评前确认
// The default good rating is 10 bytes, five characters of two bytes each, well inside the 255-byte
// limit that goodTextTooLongText states for each good text.
inline constexpr std::string_view defaultGoodRateText =
    "\xBB\xB6\xD3\xAD\xB9\xE2\xC1\xD9\xA3\xA1";  // 欢迎光临！
inline constexpr std::string_view defaultBadRateText =
    "\xBB\xA5\xCF\xE0\xB5\xC4\xA3\xA1";                                           // 互相的！
// The space before .TXT belongs to the ending's bytes, as in the bad-text ending below, while the
// two endings after them have none. A name built from one of these keeps that space, and a
// byte-wise match against it must keep it too.
inline constexpr std::string_view goodTextFileEnding = "_\xBA\xC3\xC6\xC0 .TXT";  // _好评 .TXT
inline constexpr std::string_view badTextFileEnding = "_\xB2\xEE\xC6\xC0 .TXT";   // _差评 .TXT
inline constexpr std::string_view moreGoodTextsFileEnding =
    "_\xB8\xFC\xB6\xE0\xBA\xC3\xC6\xC0.TXT";  // _更多好评.TXT
inline constexpr std::string_view handRatedBuyersFileEnding =
    "_\xB2\xBB\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xC2\xF2\xBC\xD2.TXT";  // _不自动评价买家.TXT

// rating deadlines
inline constexpr std::string_view daysUnit = "\xCC\xEC";  // 天

// status bar
inline constexpr std::string_view currentStatusText =
    "\xB5\xB1\xC7\xB0\xD7\xB4\xCC\xAC";  // 当前状态
// The break between these two literals falls between the two bytes of one character: the first
// literal holds 23 bytes, an odd count. The compiler joins adjacent literals into one byte run, so
// the character stays whole. Several texts below are split the same way.
inline constexpr std::string_view loggedInText =
    "\xD5\xCA\xBA\xC5\xB5\xC7\xC2\xBC\xB3\xC9\xB9\xA6\xA3\xAC\xD5\xFD\xD4\xDA\xB6\xC1\xC8\xA1\xCA"
    "\xFD\xBE\xDD\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2\xA3\xA1";  // 帐号登录成功，正在读取数据，请稍候！
inline constexpr std::string_view enterVerificationCodeText =
    "\xC7\xEB\xCC\xEE\xC8\xEB\xD1\xE9\xD6\xA4\xC2\xEB\xA3\xA1";  // 请填入验证码！
inline constexpr std::string_view pleaseLogInText =
    "\xC6\xF4\xB6\xAF\xB3\xC9\xB9\xA6\xA3\xAC\xC7\xEB\xB5\xC7\xC2\xBC\xC2\xF4\xBC\xD2\xD5\xCA\xBA"
    "\xC5\xA1\xA3";  // 启动成功，请登录卖家帐号。
inline constexpr std::string_view verificationAcceptedText =
    "\xD1\xE9\xD6\xA4\xC2\xEB\xD1\xE9\xD6\xA4\xB3\xC9\xB9\xA6\xA3\xA1";  // 验证码验证成功！
// Shares its first 21 bytes with readingDealTimesText, ten characters and the lead byte of the
// eleventh. Only that last character's second byte differs, ending the message here and opening a
// parenthesis there.
inline constexpr std::string_view readingDeadlinesText =
    "\xD5\xFD\xD4\xDA\xB6\xC1\xC8\xA1\xC6\xC0\xBC\xDB\xB5\xBD\xC6\xDA\xCA\xB1\xBC\xE4\xA3"
    "\xA1";  // 正在读取评价到期时间！
inline constexpr std::string_view dataReadText =
    "\xCA\xFD\xBE\xDD\xB6\xC1\xC8\xA1\xCD\xEA\xB3\xC9\xA3\xA1";  // 数据读取完成！
inline constexpr std::string_view ratingDoneText =
    "\xC6\xC0\xBC\xDB\xCD\xEA\xB3\xC9\xA1\xA3";  // 评价完成。
// Ends in an ASCII space, so whatever is appended stands after a blank with no further separator.
inline constexpr std::string_view accountSwitchedPrefix =
    "\xD2\xD1\xC7\xD0\xBB\xBB\xB5\xBD\xD5\xCB\xBA\xC5 ";  // 已切换到账号
inline constexpr std::string_view handRatedRowNote =
    "\xB8\xC3\xC2\xF2\xBC\xD2\xD4\xDA\xB2\xBB\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xC3\xFB\xB5\xA5\xD6"
    "\xD0\xA3\xAC\xC7\xEB\xCA\xD6\xB6\xAF\xC6\xC0\xBC\xDB\xA1\xA3";  // 该买家在不自动评价名单中，请手动评价。
// The rating word sits inside full-width single quotes, written as their own two-byte characters
// around the same four bytes as badRatingWord.
inline constexpr std::string_view badRatingsDoneText =
    "\xD1\xA1\xD4\xF1\xB5\xC4\xB6\xA9\xB5\xA5\xD2\xD1\xD3\xC3\xA1\xAE\xB2\xEE\xC6\xC0\xA1"
    "\xAF\xC6\xC0\xBC\xDB\xCD\xEA\xB3\xC9\xA3\xA1\xC7\xEB\xBF\xB4\xBF\xB4\xC2\xF2\xBC\xD2"
    "\xB8\xF8\xB5\xC4\xCA\xC7\xCA\xB2\xC3\xB4\xC6\xC0\xBC\xDB\xD4\xD9\xD7\xF7\xB4\xA6\xC0"
    "\xED\xA1\xA3";  // 选择的订单已用‘差评’评价完成！请看看买家给的是什么评价再作处理。
inline constexpr std::string_view badRatingCancelledText =
    "\xD2\xD1\xC8\xA1\xCF\xFB\xB2\xEE\xC6\xC0\xA3\xAC\xC3\xBB\xD3\xD0\xB7\xA2\xB3\xF6\xC6\xC0\xBC"
    "\xDB\xA1\xA3";  // 已取消差评，没有发出评价。
inline constexpr std::string_view allOrdersRatedText =
    "\xC8\xAB\xB2\xBF\xB6\xA9\xB5\xA5\xD2\xD1\xC6\xC0\xBC\xDB\xCD\xEA\xB3\xC9\xA3\xA1";  // 全部订单已评价完成！
// after "N": N 个订单评价失败，已留在列表中。
inline constexpr std::string_view ordersFailedSuffix =
    " \xB8\xF6\xB6\xA9\xB5\xA5\xC6\xC0\xBC\xDB\xCA\xA7\xB0\xDC\xA3\xAC\xD2\xD1\xC1\xF4\xD4\xDA"
    "\xC1\xD0\xB1\xED\xD6\xD0\xA1\xA3";  //  个订单评价失败，已留在列表中。
// The leading space, as in ordersFailedSuffix above, parts this suffix from the text it is
// appended to.
inline constexpr std::string_view copiedSuffix = " \xB8\xB4\xD6\xC6\xB3\xC9\xB9\xA6";  //  复制成功

// the journal of ratings
inline constexpr std::string_view journalUnavailableText =
    "\xC6\xC0\xBC\xDB\xBC\xC7\xC2\xBC\xB2\xBB\xBF\xC9\xD3\xC3\xA3\xAC\xC6\xC0\xBC\xDB\xD5\xD5\xB3"
    "\xA3\xBD\xF8\xD0\xD0\xA1\xA3";  // 评价记录不可用，评价照常进行。
// 已自动评价 N 个订单（HH:MM），N 个失败
inline constexpr std::string_view autoRatedPrefix =
    "\xD2\xD1\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB ";  // 已自动评价
// The journal line is joined in the order the comment above gives: autoRatedPrefix, a count, this
// piece, an HH:MM time, closingParenthesis, ideographicComma, a count, failedCountSuffix. With 3
// rated at 14:05 and 1 failed, the 3 sits between the prefix's trailing space and this piece's
// leading space. The parenthesis this piece opens closes after 14:05.
inline constexpr std::string_view autoRatedOrders =
    " \xB8\xF6\xB6\xA9\xB5\xA5\xA3\xA8";                                            //  个订单（
inline constexpr std::string_view closingParenthesis = "\xA3\xA9";                  // ）
inline constexpr std::string_view ideographicComma = "\xA3\xAC";                    // ，
inline constexpr std::string_view failedCountSuffix = " \xB8\xF6\xCA\xA7\xB0\xDC";  //  个失败
// Its three bytes are also the first three of failedCountSuffix: a space and one character.
inline constexpr std::string_view countUnit = " \xB8\xF6";                          //  个

// the history of ratings: its columns and the words of its cells
inline constexpr std::string_view timeColumn = "\xCA\xB1\xBC\xE4";  // 时间
// Each heading and cell word in this group is a whole text with no blanks at either end, unlike
// the joined pieces above, so it can be compared or shown as it stands.
inline constexpr std::string_view orderNumberColumn =
    "\xB6\xA9\xB5\xA5\xB1\xE0\xBA\xC5";                                      // 订单编号
inline constexpr std::string_view buyerColumn = "\xC2\xF2\xBC\xD2";          // 买家
inline constexpr std::string_view ratingColumn = "\xC6\xC0\xBC\xDB";         // 评价
inline constexpr std::string_view sourceColumn = "\xC0\xB4\xD4\xB4";         // 来源
inline constexpr std::string_view outcomeColumn = "\xBD\xE1\xB9\xFB";        // 结果
inline constexpr std::string_view textColumn = "\xC4\xDA\xC8\xDD";           // 内容
inline constexpr std::string_view goodRatingWord = "\xBA\xC3\xC6\xC0";       // 好评
inline constexpr std::string_view badRatingWord = "\xB2\xEE\xC6\xC0";        // 差评
inline constexpr std::string_view automaticWord = "\xD7\xD4\xB6\xAF";        // 自动
inline constexpr std::string_view doubleClickWord = "\xCB\xAB\xBB\xF7";      // 双击
inline constexpr std::string_view orderMenuWord = "\xB2\xCB\xB5\xA5";        // 菜单
inline constexpr std::string_view confirmedWord = "\xB3\xC9\xB9\xA6";        // 成功
// These six bytes are also the tail of refusedCause, so a search for this word in a text holding
// that cause matches there too.
inline constexpr std::string_view refusedWord = "\xB1\xBB\xBE\xDC\xBE\xF8";  // 被拒绝
inline constexpr std::string_view noFormWord =
    "\xCE\xDE\xC6\xC0\xBC\xDB\xB1\xED\xB5\xA5";                               // 无评价表单
inline constexpr std::string_view noAnswerWord = "\xCE\xDE\xD3\xA6\xB4\xF0";  // 无应答

// tray
inline constexpr std::string_view trayBalloonText =
    "\xC8\xED\xBC\xFE\xD2\xD1\xBE\xAD\xCB\xF5\xD0\xA1\xB5\xBD\xD5\xE2\xC0\xEF\xC1\xCB\xA3\xAC"
    "\xD2\xAA\xCA\xB9\xD3\xC3\xCA\xB1\xC7\xEB\xB5\xE3\xBB\xF7\xB4\xCB\xB4\xA6\xB4\xF2\xBF\xAA"
    "\xA3\xA1";  // 软件已经缩小到这里了，要使用时请点击此处打开！

inline constexpr std::string_view sessionLapsedBalloonText =
    "\xB5\xC7\xC2\xBC\xD2\xD1\xCA\xA7\xD0\xA7\xA3\xAC\xC7\xEB\xB5\xE3\xBB\xF7\xB4\xCB\xB4\xA6\xD6"
    "\xD8\xD0\xC2\xB5\xC7\xC2\xBC\xA1\xA3";  // 登录已失效，请点击此处重新登录。

// order lists
inline constexpr std::string_view pendingListName =
    "\xB3\xAC\xBC\xB6\xC1\xD0\xB1\xED"
    "1";  // 超级列表1
// As in pendingListName above, the digit stands in its own literal. A \x escape takes every hex
// digit after it, so a 1 written inside the first literal would be folded into its last escape.
inline constexpr std::string_view ratedListName =
    "\xB3\xAC\xBC\xB6\xC1\xD0\xB1\xED"
    "2";  // 超级列表2
// Its bytes hold no ASCII. A byte-wise search for it in a longer GBK text can therefore match
// starting on the second byte of a character. To avoid that, the scan must walk whole characters,
// stepping two bytes wherever startsDoubleByteCharacter is true.
inline constexpr std::string_view otherSideRatedStatus =
    "\xB6\xD4\xB7\xBD\xD2\xD1\xC6\xC0";  // 对方已评
inline constexpr std::string_view buyerRatedText =
    "\xC2\xF2\xBC\xD2\xD2\xD1\xC6\xC0\xBC\xDB";  // 买家已评价

// marketplace answers
inline constexpr std::string_view rateSuccessText =
    "\xC6\xC0\xBC\xDB\xB3\xC9\xB9\xA6 - \xCC\xD4\xA3\xA1\xCE\xD2\xCF\xB2\xBB\xB6";  // 评价成功 -
                                                                                    // 淘！我喜欢

// feedback on the seller's commands
inline constexpr std::string_view settingsSavedText = "\xD2\xD1\xB1\xA3\xB4\xE6";  // 已保存
// The texts of this group that explain a failure put the reason after a full-width colon, two
// bytes, with no blank.
inline constexpr std::string_view settingsNotSavedText =
    "\xCE\xB4\xC4\xDC\xB1\xA3\xB4\xE6\xA3\xBA\xC9\xE8\xD6\xC3\xCE\xC4\xBC\xFE\xCE\xDE\xB7\xA8"
    "\xD0\xB4\xC8\xEB";  // 未能保存：设置文件无法写入
inline constexpr std::string_view presetSavedText =
    "\xB2\xEE\xC6\xC0\xD4\xA4\xD6\xC3\xD2\xD1\xB1\xA3\xB4\xE6";  // 差评预置已保存
inline constexpr std::string_view presetNotSavedText =
    "\xB2\xEE\xC6\xC0\xD4\xA4\xD6\xC3\xCE\xB4\xC4\xDC\xB1\xA3\xB4\xE6\xA3\xBA\xC9\xE8\xD6\xC3"
    "\xCE\xC4\xBC\xFE\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB";  // 差评预置未能保存：设置文件无法写入
// Begins with the same two bytes as daysUnit, so it follows a number of days directly. The colon
// after the note mark is ASCII, one byte, among full-width marks.
inline constexpr std::string_view daysNoteText =
    "\xCC\xEC\xA1\xA3\xA3\xA8\xD7\xA2:"
    "\xB5\xB1\xC9\xD9\xD3\xDA\xD5\xE2\xB8\xF6\xCA\xB1\xBC\xE4\xBA\xF3\xB3\xCC\xD0\xF2\xBD\xAB\xD7"
    "\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xA3\xA9";  // 天。（注:当少于这个时间后程序将自动评价）
// The bounds 1 and 15 are ASCII digits set off by spaces. The space before each also ends the
// escape in front of it, since 1 is a hex digit. thresholdRefusedText below spells the same
// bounds, so both texts change together.
inline constexpr std::string_view daysRefusedNote =
    "\xCC\xEC\xA1\xA3\xD0\xEB\xCE\xAA 1 \xB5\xBD 15 "
    "\xB5\xC4\xD5\xFB\xCA\xFD\xCC\xEC\xA3\xAC\xCE\xB4\xB1\xA3\xB4\xE6\xA1\xA3";  // 天。须为 1 到 15
                                                                                 // 的整数天，未保存。
inline constexpr std::string_view daysAllOrdersNote =
    "\xCC\xEC\xA1\xA3\xBC\xB4\xC1\xD0\xB1\xED\xD6\xD0\xB5\xC4\xB6\xA9\xB5\xA5\xCF\xC2\xB4\xCE\xBC"
    "\xEC\xB2\xE9\xCA\xB1\xC8\xAB\xB2\xBF\xC6\xC0\xBC\xDB\xA1\xA3";  // 天。即列表中的订单下次检查时全部评价。
inline constexpr std::string_view thresholdRefusedText =
    "\xCE\xB4\xB1\xA3\xB4\xE6\xA3\xBA\xCA\xB1\xCF\xDE\xD0\xEB\xCE\xAA 1 \xB5\xBD 15 "
    "\xCC\xEC";  // 未保存：时限须为 1 到 15 天
// The limits are written as ASCII digits inside the text. The next text's 255 counts bytes, so at
// two bytes per Chinese character 127 of them take 254 bytes and a 128th passes the limit.
inline constexpr std::string_view tooManyGoodTextsText =
    "\xCE\xB4\xB1\xA3\xB4\xE6\xA3\xBA\xBA\xC3\xC6\xC0\xD7\xEE\xB6\xE0 10 \xCC\xF5";  // 未保存：好评最多
                                                                                     // 10 条
inline constexpr std::string_view goodTextTooLongText =
    "\xCE\xB4\xB1\xA3\xB4\xE6\xA3\xBA\xC3\xBF\xCC\xF5\xBA\xC3\xC6\xC0\xD7\xEE\xB6\xE0 255 "
    "\xD7\xD6\xBD\xDA";  // 未保存：每条好评最多 255 字节
inline constexpr std::string_view buyerListSavedText =
    "\xC3\xFB\xB5\xA5\xD2\xD1\xB1\xA3\xB4\xE6";  // 名单已保存
// Ends with a full-width colon and no space, as does the removal prefix below, so what follows is
// joined flush.
inline constexpr std::string_view addedToBuyerListPrefix =
    "\xD2\xD1\xBC\xD3\xC8\xEB\xB2\xBB\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xC3\xFB\xB5\xA5\xA3"
    "\xBA";  // 已加入不自动评价名单：
inline constexpr std::string_view removedFromBuyerListPrefix =
    "\xD2\xD1\xD2\xC6\xB3\xF6\xB2\xBB\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xC3\xFB\xB5\xA5\xA3"
    "\xBA";  // 已移出不自动评价名单：
// The leading space keeps a count apart from the unit, as in countUnit.
inline constexpr std::string_view buyersUnit = " \xCE\xBB\xC2\xF2\xBC\xD2";  //  位买家
inline constexpr std::string_view autoRatingPausedText =
    "\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xD2\xD1\xD4\xDD\xCD\xA3";  // 自动评价已暂停
inline constexpr std::string_view autoRatingResumedText =
    "\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xD2\xD1\xBB\xD6\xB8\xB4";  // 自动评价已恢复
// Starts with a full-width opening parenthesis and no space, so it is appended flush after another
// message. It closes its own parenthesis at the end.
inline constexpr std::string_view switchNotSavedSuffix =
    "\xA3\xA8\xC9\xE8\xD6\xC3\xCE\xC4\xBC\xFE\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xA3\xAC\xBD\xF6\xB1"
    "\xBE\xB4\xCE\xD4\xCB\xD0\xD0\xD3\xD0\xD0\xA7\xA3\xA9";  // （设置文件无法写入，仅本次运行有效）
inline constexpr std::string_view presetNotFoundText =
    "\xCE\xB4\xD5\xD2\xB5\xBD\xB8\xC3\xB6\xA9\xB5\xA5\xB5\xC4\xB2\xEE\xC6\xC0\xD4\xA4\xD6"
    "\xC3";  // 未找到该订单的差评预置
// Ends with a full-width colon, so a reason follows with no blank.
inline constexpr std::string_view ratingFailedPrefix =
    "\xC6\xC0\xBC\xDB\xCA\xA7\xB0\xDC\xA3\xBA";  // 评价失败：
inline constexpr std::string_view noAnswerReason =
    "\xCC\xD4\xB1\xA6\xC3\xBB\xD3\xD0\xBB\xD8\xD3\xA6";  // 淘宝没有回应
inline constexpr std::string_view refusedReason =
    "\xCC\xD4\xB1\xA6\xC3\xBB\xD3\xD0\xC8\xB7\xC8\xCF\xD5\xE2\xB4\xCE\xC6\xC0\xBC\xDB";  // 淘宝没有确认这次评价
inline constexpr std::string_view noFormReason =
    "\xCC\xD4\xB1\xA6\xC3\xBB\xD3\xD0\xB8\xF8\xB3\xF6\xB8\xC3\xB6\xA9\xB5\xA5\xB5\xC4\xC6\xC0"
    "\xBC\xDB\xB1\xED\xB5\xA5";  // 淘宝没有给出该订单的评价表单
inline constexpr std::string_view logInToStartText =
    "\xC7\xEB\xB5\xC7\xC2\xBC\xC2\xF4\xBC\xD2\xD5\xCA\xBA\xC5\xA3\xAC\xD7\xD4\xB6\xAF\xC6\xC0"
    "\xBC\xDB\xC9\xD0\xCE\xB4\xBF\xAA\xCA\xBC\xA1\xA3";  // 请登录卖家帐号，自动评价尚未开始。

// what the program is doing, at a glance
inline constexpr std::string_view readingSoldOrdersText =
    "\xD5\xFD\xD4\xDA\xB6\xC1\xC8\xA1\xD2\xD1\xC2\xF4\xB3\xF6\xB6\xA9\xB5\xA5\xA3\xA8\xB5"
    "\xDA ";  // 正在读取已卖出订单（第
// A page number goes between readingSoldOrdersText, which ends with a space, and this suffix's
// leading space. For page 2 the pieces read: readingSoldOrdersText, 2, pageSuffix.
inline constexpr std::string_view pageSuffix = " \xD2\xB3\xA3\xA9";  //  页）
inline constexpr std::string_view readingDealTimesText =
    "\xD5\xFD\xD4\xDA\xB6\xC1\xC8\xA1\xC6\xC0\xBC\xDB\xB5\xBD\xC6\xDA\xCA\xB1\xBC\xE4\xA3"
    "\xA8";  // 正在读取评价到期时间（
// The running line joins this piece, runningNextReadText and runningRatedTodayText, each followed
// by its value. The last two start with a full-width comma, and each of the three ends with a
// space before its value.
inline constexpr std::string_view runningLastReadText =
    "\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xD4\xCB\xD0\xD0\xD6\xD0\xA3\xBA\xC9\xCF\xB4\xCE\xB6\xC1\xC8"
    "\xA1 ";  // 自动评价运行中：上次读取
inline constexpr std::string_view runningNextReadText =
    "\xA3\xAC\xCF\xC2\xB4\xCE\xB6\xC1\xC8\xA1 ";  // ，下次读取
inline constexpr std::string_view runningRatedTodayText =
    "\xA3\xAC\xBD\xF1\xC8\xD5\xD2\xD1\xC6\xC0\xBC\xDB ";  // ，今日已评价
// Ends with a space, like runningLastReadText, so the value that follows stands apart.
inline constexpr std::string_view pausedLastReadText =
    "\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xD2\xD1\xD4\xDD\xCD\xA3\xA3\xBA\xC9\xCF\xB4\xCE\xB6\xC1\xC8"
    "\xA1 ";                                             // 自动评价已暂停：上次读取
// Five ASCII characters, as wide as an HH:MM time.
inline constexpr std::string_view notYetTime = "--:--";  // --:--
inline constexpr std::string_view sessionLapsedStateText =
    "\xB5\xC7\xC2\xBC\xD2\xD1\xCA\xA7\xD0\xA7\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xB5\xC7\xC2\xBC\xC2"
    "\xF4\xBC\xD2\xD5\xCA\xBA\xC5\xA3\xAC\xD7\xD4\xB6\xAF\xC6\xC0\xBC\xDB\xD2\xD1\xD4\xDD\xCD\xA3"
    "\xA1\xA3";  // 登录已失效，请重新登录卖家帐号，自动评价已暂停。
inline constexpr std::string_view verificationStateText =
    "\xCC\xD4\xB1\xA6\xD2\xAA\xC7\xF3\xCA\xE4\xC8\xEB\xD1\xE9\xD6\xA4\xC2\xEB\xA3\xAC\xD7\xD4\xB6"
    "\xAF\xC6\xC0\xBC\xDB\xD2\xD1\xD4\xDD\xCD\xA3\xA1\xA3";  // 淘宝要求输入验证码，自动评价已暂停。
// Ends in a full-width colon. unreachableSinceText opens a full-width parenthesis and ends with a
// space, and unreachableNextTryText starts with a space and closes it, so a time written between
// those two has a blank on each side.
inline constexpr std::string_view unreachablePrefix =
    "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\xCC\xD4\xB1\xA6\xA3\xBA";  // 无法连接淘宝：
inline constexpr std::string_view unreachableSinceText = "\xA3\xA8\xD7\xD4 ";  // （自
inline constexpr std::string_view unreachableNextTryText =
    " \xC6\xF0\xA3\xA9\xA3\xAC\xCF\xC2\xB4\xCE\xD6\xD8\xCA\xD4 ";  //  起），下次重试
// Each cause here is a whole text with no blanks at either end.
inline constexpr std::string_view networkDownCause =
    "\xCD\xF8\xC2\xE7\xB2\xBB\xBF\xC9\xD3\xC3";  // 网络不可用
inline constexpr std::string_view hostNotFoundCause =
    "\xD5\xD2\xB2\xBB\xB5\xBD\xCC\xD4\xB1\xA6\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7";  // 找不到淘宝的服务器
inline constexpr std::string_view refusedCause =
    "\xC1\xAC\xBD\xD3\xB1\xBB\xBE\xDC\xBE\xF8";  // 连接被拒绝
inline constexpr std::string_view secureConnectionCause =
    "\xB0\xB2\xC8\xAB\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC";  // 安全连接失败
inline constexpr std::string_view timedOutCause = "\xC1\xAC\xBD\xD3\xB3\xAC\xCA\xB1";  // 连接超时
inline constexpr std::string_view connectionLostCause =
    "\xC1\xAC\xBD\xD3\xD6\xD0\xB6\xCF";  // 连接中断
inline constexpr std::string_view otherConnectionCause =
    "\xCD\xF8\xC2\xE7\xB4\xED\xCE\xF3";  // 网络错误
// Neither this prefix nor unreadableSuffix has a space at its joining end, so a name placed
// between them, such as the page names below, sits flush.
inline constexpr std::string_view unreadablePrefix =
    "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1";  // 无法读取
inline constexpr std::string_view unreadableSuffix =
    "\xD2\xB3\xC3\xE6\xA3\xAC\xCC\xD4\xB1\xA6\xD2\xB3\xC3\xE6\xBF\xC9\xC4\xDC\xD2\xD1\xB8\xC4\xB1"
    "\xE4\xA1\xA3";  // 页面，淘宝页面可能已改变。
inline constexpr std::string_view homePageName = "\xCC\xD4\xB1\xA6\xCA\xD7\xD2\xB3";  // 淘宝首页
inline constexpr std::string_view soldOrdersPageName =
    "\xD2\xD1\xC2\xF4\xB3\xF6\xB6\xA9\xB5\xA5";  // 已卖出订单
inline constexpr std::string_view orderDetailPageName =
    "\xB6\xA9\xB5\xA5\xCF\xEA\xC7\xE9";  // 订单详情
inline constexpr std::string_view rateFormPageName =
    "\xC6\xC0\xBC\xDB\xB1\xED\xB5\xA5";  // 评价表单
inline constexpr std::string_view rateAnswerPageName =
    "\xC6\xC0\xBC\xDB\xBD\xE1\xB9\xFB";                                  // 评价结果
inline constexpr std::string_view retryButtonText = "\xD6\xD8\xCA\xD4";  // 重试
inline constexpr std::string_view causeColumn = "\xD4\xAD\xD2\xF2";      // 原因
inline constexpr std::string_view sessionLapsedCause =
    "\xB5\xC7\xC2\xBC\xD2\xD1\xCA\xA7\xD0\xA7";  // 登录已失效
// The eight bytes inside the curly quotes are the first eight bytes of rateSuccessText.
inline constexpr std::string_view noSuccessTextCause =
    "\xBB\xD8\xB4\xF0\xD6\xD0\xC3\xBB\xD3\xD0\xA1\xB0\xC6\xC0\xBC\xDB\xB3\xC9\xB9\xA6\xA1"
    "\xB1";  // 回答中没有“评价成功”
inline constexpr std::string_view unreadableFormCause =
    "\xC6\xC0\xBC\xDB\xB1\xED\xB5\xA5\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1";  // 评价表单无法读取

// the pane's page while the marketplace cannot be reached
inline constexpr std::string_view unreachableTitle =
    "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\xCC\xD4\xB1\xA6";               // 无法连接淘宝
// A time goes between this text's trailing space and retryAtSuffix's leading space.
inline constexpr std::string_view retryAtText = "\xBD\xAB\xD3\xDA ";  // 将于
inline constexpr std::string_view retryAtSuffix =
    " \xD7\xD4\xB6\xAF\xD6\xD8\xCA\xD4\xA1\xA3";  //  自动重试。

}  // namespace tesmira::gbk
