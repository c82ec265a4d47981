/*
 * Maps a connection failure or a page kind to the seller's GBK words from the gbk text table. The
 * unreadable-page line wraps a page's name in a fixed prefix and suffix.
 */
#include "session/problem_words.h"

#include "text/gbk_texts.h"

namespace tesmira {

// Built anew on each call from pageName, so a page's name changed there shows here too.
std::string unreadableLine(PageKind page) {
    return std::string(gbk::unreadablePrefix) + std::string(pageName(page)) +
           std::string(gbk::unreadableSuffix);
}

std::string_view connectionFailureWords(ConnectionFailure failure) {
    switch (failure) {
        case ConnectionFailure::networkDown:
            return gbk::networkDownCause;
        case ConnectionFailure::hostNotFound:
            return gbk::hostNotFoundCause;
        case ConnectionFailure::refused:
            return gbk::refusedCause;
        case ConnectionFailure::secureConnection:
            return gbk::secureConnectionCause;
        case ConnectionFailure::timedOut:
            return gbk::timedOutCause;
        case ConnectionFailure::connectionLost:
            return gbk::connectionLostCause;
        // The last case breaks out to the return below the switch, so `other` and any value
        // outside the listed ones get the generic cause.
        case ConnectionFailure::other:
            break;
    }
    return gbk::otherConnectionCause;
}

std::string_view pageName(PageKind page) {
    switch (page) {
        case PageKind::homePage:
            return gbk::homePageName;
        case PageKind::soldOrders:
            return gbk::soldOrdersPageName;
        case PageKind::orderDetail:
            return gbk::orderDetailPageName;
        case PageKind::rateForm:
            return gbk::rateFormPageName;
        case PageKind::rateAnswer:
            // As above: `rateAnswer`, and any unlisted value, reach the return after the switch.
            break;
    }
    return gbk::rateAnswerPageName;
}

}  // namespace tesmira
