#pragma once
// The simulated marketplace's behaviour behind the front door: sessions, the
// sold orders and their pages, the rating form and the check of every rating
// posted against the form served, the verification step.

#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/marketplace_hosts.h"
#include "pages.h"
#include "scenario.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace marketsim {

struct PostedRating {
    std::string orderId;  // the form's parentTradeId
    std::string rateValue;
    std::string rateContent;  // GBK, decoded
    int items = 0;
    int shop = 0;  // whose session posted it
};

class Site {
public:
    Site(Scenario scenario, tesmira::MarketplaceHosts hosts);

    void handle(const httplib::Request& request, httplib::Response& response);

    // Called by the front door for every request, before it is relayed.
    // `sessionToken`: the request's session cookie, empty for none.
    std::optional<FaultKind> inspect(const std::string& method, const std::string& hostName,
                                     const std::string& path, const std::string& sessionToken);

    void configure(const std::function<void(Scenario&)>& change);
    std::vector<PostedRating> ratings() const;
    // The ratings taken from the `first` on (none past the end), and how many
    // there are: a long run reads only what is new since its last look.
    std::vector<PostedRating> ratingsFrom(std::size_t first) const;
    std::size_t ratingCount() const;
    // Every shop's sessions, or one shop's.
    void expireSessions(std::optional<int> shop = std::nullopt);
    // From now on the data requests come back empty and the trade pages lead
    // to the verification page, until the code is given there.
    void askForVerification();
    bool verificationPending() const;
    double stallSeconds() const;
    double dripSeconds() const;

private:
    mutable std::mutex mutex_;
    Scenario scenario_;
    tesmira::MarketplaceHosts hosts_;
    std::map<std::string, int> sessions_;  // each session's shop, by its token
    std::set<std::string> ratedBySeller_;
    std::map<std::string, RateFormFields> servedForms_;  // by parentTradeId
    std::map<std::string, int> formShops_;               // which shop each was served to
    std::vector<PostedRating> ratings_;
    std::map<Endpoint, int> requestCounts_;
    int dataRequests_ = 0;
    bool verificationPending_ = false;
    int nextSession_ = 0;
    // The orders not rated by the seller, in two runs each sorted once, newest
    // deal first: those with a fixed deal time and those dated back from
    // "now". A moving "now" moves the second run against the first, so the
    // list is their merge at the time of each query; both are rebuilt when
    // the scenario changes, and a rating taken drops its order.
    std::vector<const SeedOrder*> unratedFixed_;
    std::vector<const SeedOrder*> unratedRelative_;
    std::unordered_map<std::string, const SeedOrder*> ordersById_;
    // The request being answered asks for a page changed by one of these.
    std::optional<std::pair<Endpoint, FaultKind>> pageChange_;

    void indexOrders();
    bool hasSession(const httplib::Request& request) const;
    // The shop of the request's session (one it has).
    int shopOf(const httplib::Request& request) const;
    const Account& accountOf(int shop) const;
    // Up to `count` of a shop's unrated orders from the `first` on, newest deal first.
    std::vector<const SeedOrder*> unratedOrders(int shop, std::size_t first,
                                                std::size_t count) const;
    // The order of that number in the shop; none for another shop's.
    const SeedOrder* findOrder(const std::string& orderId, int shop) const;
    // The answer's page, changed first as `pageChange_` says.
    void reply(httplib::Response& response, const std::string& body,
               const std::string& type = "text/html; charset=GBK", int status = 200) const;
    void redirect(httplib::Response& response, const std::string& address) const;
    // Where the site sends a request without a session: the login page, with
    // the address asked for.
    std::string loginAddress(const httplib::Request& request) const;
    // Answers a fault that shapes the answer; false when `fault` names none.
    bool answerFault(const std::string& fault, const httplib::Request& request,
                     httplib::Response& response);

    void login(const httplib::Request& request, httplib::Response& response);
    void soldOrders(const httplib::Request& request, httplib::Response& response);
    void orderDetail(const httplib::Request& request, httplib::Response& response);
    void rateForm(const httplib::Request& request, httplib::Response& response);
    void ratePost(const httplib::Request& request, httplib::Response& response, bool refused);
    void verify(const httplib::Request& request, httplib::Response& response);
};

}  // namespace marketsim
