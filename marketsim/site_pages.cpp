/*
 * Builds the simulated marketplace's HTML pages as GBK strings. Each public function fills in a
 * body and wraps it with page(), which adds the shared head, style and centred sheet. Text written
 * here in UTF-8 goes through gbk() before it joins a page, while values taken from accounts and
 * orders are inserted as they are. changedPage works on a page already built: it rewrites
 * fragments the other builders put in (the profile's edit span, the J_Nick field, the detail
 * labels, the rate form's field name, the success message), so a served page can stand for one the
 * marketplace has altered.
 */
#include "site_pages.h"

#include <chrono>
#include <cstdio>

#include "pages.h"

namespace marketsim {
namespace {

// Only the title is converted here. The body must already be GBK, so every caller runs its own
// literal text through gbk() and leaves account and order values unconverted.
std::string page(const std::string& titleUtf8, const std::string& bodyGbk) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"gbk\"><title>" + gbk(titleUtf8) +
           "</title><style>body{font:14px/1.6 sans-serif;margin:0;padding:180px 0 0;"
           "color:#3c3c3c;background:#f5f5f5}"
           ".sheet{width:440px;margin:0 auto;padding:16px 24px;background:#fff;"
           "border:1px solid #ddd}"
           "form{margin:16px 0}input{margin:4px 0;padding:4px}</style></head><body>\n"
           // The program's panes show a page with its top and left edges cut
           // off, as the marketplace's pages are laid out for: the content
           // sits in the middle, well below the top.
           "<div class=\"sheet\">\n" +
           bodyGbk + "\n</div>\n</body></html>\n";
}

}  // namespace

// The s-edit span and the hidden J_Nick input are what changedPage rewrites for
// Endpoint::homePage. The avatar address starts with "//", so it takes the page's own scheme and
// points at `avatarHost` with the account's numeric id.
std::string homePage(const Account& account, const std::string& avatarHost) {
    return page("我的淘宝",
                "<div class=\"mt-head\"><div class=\"s-avatar\"><a href=\"/my_taobao.htm\">"
                "<span class=\"s-edit\">" +
                    gbk("编辑资料") +
                    "</span></a>\n"
                    "<img class=\"s-head\" src=\"//" +
                    avatarHost + "/avatar/getAvatar.do?userId=" + account.numericId +
                    "&width=80&height=80&type=sns\">\n</div>\n"
                    "<input type=\"hidden\" id=\"J_Nick\" value=\"" +
                    account.accountName +
                    "\">\n"
                    "<input type=\"hidden\" id=\"J_UserId\" value=\"" +
                    account.numericId +
                    "\">\n"
                    "<h2>" +
                    account.accountName + "</h2><p>" + gbk("欢迎回来！") + "</p></div>");
}

std::string loginPage(const std::vector<Account>& accounts, const std::string& redirect,
                      bool failed) {
    // The demo's logins, one line a shop.
    std::string logins;
    // The shop's name is added after each login only when more than one account is listed. With
    // one shop, each line carries just the login name and password.
    for (const Account& account : accounts)
        logins += "<p class=\"demo\">" + gbk("演示账户：") + account.loginName + " / " +
                  account.password +
                  (accounts.size() > 1 ? " (" + account.accountName + ")" : std::string()) +
                  "</p>\n";
    // The password form starts hidden and the QR view shown; the link's onclick swaps them.
    // `redirect` rides in the hidden redirectURL field so the login post can return to the address
    // first asked for, and `failed` adds the error line above the fields.
    return page("淘宝网 - 登录",
                "<div id=\"J_QRCodeLogin\"><p>" + gbk("手机扫码，安全登录") +
                    "</p>"
                    "<a id=\"J_Quick2Static\" href=\"javascript:void(0)\" onclick=\""
                    "document.getElementById('J_QRCodeLogin').style.display='none';"
                    "document.getElementById('J_StaticForm').style.display='block';\">" +
                    gbk("密码登录") +
                    "</a></div>\n"
                    "<form id=\"J_StaticForm\" style=\"display:none\" method=\"post\" "
                    "action=\"/member/login.jhtml\">\n" +
                    (failed ? "<p class=\"error\">" + gbk("账户名或密码不正确") + "</p>\n" : "") +
                    "<input type=\"hidden\" name=\"redirectURL\" value=\"" + redirect +
                    "\">\n"
                    "<label>" +
                    gbk("账户名") +
                    " <input id=\"TPL_username_1\" name=\"TPL_username\"></label><br>\n"
                    "<label>" +
                    gbk("密码") +
                    " <input id=\"TPL_password_1\" name=\"TPL_password\" "
                    "type=\"password\"></label><br>\n"
                    "<button id=\"J_SubmitStatic\" type=\"submit\">" +
                    gbk("登录") + "</button>\n" + logins + "</form>");
}

// The code to type is printed on the page itself in J_Code. The form posts it as checkCode to
// /query.htm, and `failed` adds an error line under it.
std::string verificationPage(const std::string& code, bool failed) {
    return page("安全验证",
                "<form id=\"J_CheckForm\" method=\"post\" action=\"/query.htm\">\n<p>" +
                    gbk("为了您的账户安全，请输入验证码：") + "<b id=\"J_Code\">" + code +
                    "</b></p>\n" +
                    (failed ? "<p class=\"error\">" + gbk("验证码错误") + "</p>\n" : "") +
                    "<input id=\"J_CheckCode\" name=\"checkCode\">\n"
                    "<button id=\"J_CheckSubmit\" type=\"submit\">" +
                    gbk("确定") + "</button>\n</form>");
}

std::string tradePage(const std::string& title) {
    return page(title, "<div id=\"J_TradeList\">" + gbk(title) + "</div>");
}

std::string orderDetailPage(const SeedOrder& order, const std::string& dealTime) {
    // The deal time has two layouts, chosen per order. With dealTimeAsDataField it sits in a
    // detailData script object beside the order number; otherwise it sits in a confirm-time span.
    // changedPage's orderDetail case renames the label of the first and the class of the second,
    // so each layout loses its own fragment.
    const std::string time =
        order.dealTimeAsDataField
            ? "<script>var detailData = {\"orderInfo\":{\"lines\":[{\"content\":[{\"name\":\"" +
                  gbk("订单编号:") + "\",\"value\":\"" + order.orderId + "\"},{\"name\":\"" +
                  gbk("成交时间:") + "\",\"value\":\"" + dealTime + "\"}]}]}};</script>"
            : "<div class=\"trade-status\">" + gbk("确认收货时间：") +
                  "<span class=\"confirm-time\">" + dealTime + "</span></div>";
    return page("交易详情", "<div id=\"detail-panel\"><h3>" + gbk("订单详情") + " " +
                                order.orderId + "</h3>\n" + time + "\n<p>" + gbk("买家：") +
                                order.buyerNick + "</p></div>");
}

std::string changedPage(Endpoint endpoint, FaultKind change, std::string page) {
    const auto replace = [&page](const std::string& from, const std::string& to) {
        // After each replacement the search resumes past the inserted text, so a `to` that
        // contains `from` is not matched again. An empty `to` resumes at the same index, which
        // still advances because the matched text is gone.
        for (std::size_t at = page.find(from); at != std::string::npos;
             at = page.find(from, at + to.size()))
            page.replace(at, from.size(), to);
    };
    const std::string profileHead = "<span class=\"s-edit\">" + gbk("编辑资料") + "</span>";
    // Each case rewrites only fragments that the matching builder above emits. An endpoint with no
    // case, or a page without the fragment, comes back unchanged.
    switch (endpoint) {
        case Endpoint::homePage:
            // changedProfile keeps an edit marker, but in an em tag, and moves the nickname into
            // data-role and data-value attributes. Any other change drops the edit span outright
            // and leaves J_Nick as it was.
            if (change == FaultKind::changedProfile) {
                replace(profileHead, "<em class=\"s-edit\">" + gbk("编辑资料") + "</em>");
                replace("id=\"J_Nick\" value=", "data-role=\"nick\" data-value=");
            } else {
                replace(profileHead, "");
            }
            break;
        case Endpoint::soldOrdersQuery:
            replace("window.data", "window.pageData");
            break;
        case Endpoint::orderDetail:
            replace(gbk("成交时间:"), gbk("成交日期:"));
            replace("confirm-time", "deal-time");
            break;
        case Endpoint::rateForm:
            replace("name=\"parentTradeId\"", "name=\"parentOrderId\"");
            break;
        case Endpoint::ratePost:
            // Only rateAnswerPage(true) carries this message, so a failed rating's page is served
            // unchanged.
            replace(gbk("评价成功 - 淘！我喜欢"), gbk("感谢您的评价"));
            break;
        default:
            break;
    }
    return page;
}

std::string rateAnswerPage(bool success) {
    return success
               ? page("评价成功", "<div class=\"msg\">" + gbk("评价成功 - 淘！我喜欢") + "</div>")
               : page("评价失败",
                      "<div class=\"msg error\">" + gbk("评价失败，请重新评价") + "</div>");
}

std::string noRateFormPage(const std::string& orderId) {
    return page("评价", "<div class=\"msg\">" + gbk("该订单无需评价：") + orderId + "</div>");
}

std::string ratingsPage(const Account& account) {
    return page("评价管理", "<h2>" + account.accountName + "</h2><div id=\"J_RateList\">" +
                                gbk("来自买家的评价") + "</div>");
}

std::string rateDetailPage(const std::string& orderId) {
    return page("评价详情", "<div id=\"J_RateDetail\">" + gbk("订单") + " " + orderId + "</div>");
}

std::string errorPage() {
    return page("出错了", "<p>" + gbk("系统繁忙，请稍后再试。") + "</p>");
}

// Unlike errorPage, this shows a 500 heading. Both return only the body; no HTTP status is set
// here.
std::string serverErrorPage() {
    return page("服务器错误", "<h1>500</h1><p>" + gbk("服务器内部错误") + "</p>");
}

}  // namespace marketsim
