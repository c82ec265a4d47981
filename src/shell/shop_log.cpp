#include "shell/shop_log.h"

#include <algorithm>

#include "text/gbk_conversion.h"

namespace tesmira {

std::string ShopLog::named(std::string_view line) const {
    if (shop_ == nullptr)
        return std::string(line);
    // The log is UTF-8; the account's name is the marketplace's GBK.
    std::string name = "shop " + std::to_string(shop_->number);
    if (!shop_->state.accountName.empty()) {
        // The name comes from a page: a line break in it must not start a
        // line of its own in the log.
        std::string account = utf8FromGbkReplacing(shop_->state.accountName);
        std::ranges::replace_if(
            account, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
        name += " (" + account + ")";
    }
    return "[" + name + "] " + std::string(line);
}

void ShopLog::info(std::string_view line) {
    log_.info(named(line));
}

void ShopLog::warning(std::string_view line) {
    log_.warning(named(line));
}

void ShopLog::keepPage(std::string_view kind, std::string_view maskedPage) {
    log_.keepPage(kind, maskedPage);
}

}  // namespace tesmira
