#include "shell/shop_log.h"

#include "text/gbk_conversion.h"

namespace tesmira {

std::string ShopLog::named(std::string_view line) const {
    if (shop_ == nullptr)
        return std::string(line);
    // The log is UTF-8; the account's name is the marketplace's GBK.
    std::string name = "shop " + std::to_string(shop_->number);
    if (!shop_->state.accountName.empty())
        name += " (" + utf8FromGbkReplacing(shop_->state.accountName) + ")";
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
