#pragma once
// The program's log as one shop writes to it: each line names the shop, so
// that the lines of several shops running at once can be told apart.

#include "core/shop.h"

namespace tesmira {

class ShopLog final : public EventLog {
public:
    explicit ShopLog(EventLog& log) : log_(log) {}
    // The shop the lines are about; set once it exists, since its controls
    // hold this log.
    void setShop(const Shop& shop) { shop_ = &shop; }

    void info(std::string_view line) override;
    void warning(std::string_view line) override;
    void keepPage(std::string_view kind, std::string_view maskedPage) override;

private:
    EventLog& log_;
    const Shop* shop_ = nullptr;

    std::string named(std::string_view line) const;
};

}  // namespace tesmira
