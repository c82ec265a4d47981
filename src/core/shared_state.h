#pragma once
// The values the whole program shares, one of each for the run. The
// application owns one SharedState and hands it to every handler; all texts
// are GBK byte strings, empty at start.

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/activity.h"
#include "core/recovery_state.h"

namespace tesmira {

class HttpRequest;  // the HTTP client's request object

// A text file of the account that holds a text the program cannot post as
// the seller wrote it: the file's name and why, GBK.
struct TextFileFault {
    std::string file, why;
};

struct SharedState {
    std::string accountName;  // the logged-in account's name, empty before login
    // The account this shop held when the program last ran: its login is
    // awaited (names only are kept; no session outlives the program).
    std::string awaitedAccount;
    // What the account's settings are kept under (its Config.ini section,
    // the start of its files' names): its name, unless another account's
    // settings are kept under that name as the Windows functions read it.
    // Empty for the account's name.
    std::string settingsName;
    std::string sellerNumId;     // the account's numeric user id
    std::string activeListName;  // which order list a row command acts on
    // The account's general good- and bad-rating texts; empty where the
    // file's text cannot be posted as written (textFileFaults says why).
    std::string goodRateText;
    std::string badRateText;
    // The account's other good texts; each good rating takes one of these
    // or goodRateText at random.
    std::vector<std::string> moreGoodRateTexts;
    // The account's text files whose text, or some of it, was left out.
    std::vector<TextFileFault> textFileFaults;
    // Buyers the seller rates by hand only: automatic rating leaves their orders.
    std::set<std::string> handRatedBuyers;
    std::int32_t autoRateDays = 0;  // rate automatically below this many days left
    bool autoRateEnabled = true;    // the seller may pause automatic rating
    bool confirmBadRatings = true;  // ask before each bad rating goes out
    std::string avatarImage;        // the avatar picture's bytes as downloaded
    std::string popupAddress;       // the address the popup browser window opens
    // The one request object of the run; empty when it could not be made, and
    // then every marketplace request fails quietly.
    // Shared, not unique: whoever lets it go needs not know the client's type.
    std::shared_ptr<HttpRequest> httpRequest;
    // Counts the sessions of the run: a chain of requests begun in an earlier
    // one (another account's) stops at its next pause.
    std::uint64_t sessionNumber = 0;
    // A tick of automatic rating is under way (it rates at a pace, with
    // pauses), and one more fell due meanwhile. Kept across sessions: a tick
    // that began for another account ends at its next pause, then runs the
    // waiting one for the account logged in now.
    bool autoRateRunning = false;
    bool autoRateWaiting = false;
    // Picks among the good texts and sets the pace; seeded at start.
    std::mt19937 random;
    RecoveryState recovery;                // what keeps the work going unattended
    Activity activity;                     // what the seller reads at a glance
    bool journalWriteFailed = false;       // an attempt could not be recorded
    bool journalUnavailableShown = false;  // the status bar said so once
};

}  // namespace tesmira
