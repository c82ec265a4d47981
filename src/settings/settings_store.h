#pragma once
// The account's settings files in the settings directory:
//   "Config.ini"             every account's threshold and switches, one section per account
//   name + "_好评 .TXT"      the account's general good-rating text (its first)
//   name + "_更多好评.TXT"   its other good texts, up to 9, a blank line between two
//   name + "_差评 .TXT"      the account's general bad-rating text
//   name + ".ini"            the account's bad-rating presets, one section per order
//   name + "_不自动评价买家.TXT"  buyers rated by hand only, one a line
// Every operation builds its paths from the state's accountName as it runs.
// Writes that fail leave the files as they were; the shared values change
// all the same.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_state.h"

namespace tesmira {

enum class RateKind { good, bad };

inline constexpr std::size_t mostGoodTexts = 10;

// The general texts, the other good texts with them, each read in the
// encoding its file was written in; a text that could not be posted as
// written is left out, and its file noted in the state's textFileFaults.
// Missing or empty files get the default texts, in GBK.
void loadRateTexts(const std::filesystem::path& settingsDirectory, SharedState& state);
// The good texts a rating may take: the general one where it can be posted,
// and the others; none when no text can.
std::vector<std::string> goodTextsOf(const SharedState& state);
// What the seller reads of the account's text files whose texts were left
// out: "已略过 file 中的内容：why", the files one after another; empty when
// none was (GBK).
std::string textsLeftOutText(const SharedState& state);
// Why texts of `kind` were left out: the first such file; none when none was.
std::optional<TextFileFault> textFaultOf(const SharedState& state, RateKind kind);
// Every good text: the first goes in the good text file, which the Windows
// version reads too; the others in a file of their own. `texts` holds 1 to
// 10 texts, none empty and none with a blank line.
bool saveGoodTexts(const std::filesystem::path& settingsDirectory, SharedState& state,
                   const std::vector<std::string>& texts);
// The texts of a box or file that holds several, a blank line between two;
// each with its line breaks, without the blank lines around it.
std::vector<std::string> textsOfBlocks(std::string_view text);
std::string blocksOfTexts(const std::vector<std::string>& texts);

// Saves write a text file in the encoding it holds now (GBK for a new one).

// Buyers' names one a line, spaces around them and empty lines dropped.
std::set<std::string> buyerNamesOf(std::string_view text);
std::string linesOfBuyerNames(const std::set<std::string>& names);
void loadHandRatedBuyers(const std::filesystem::path& settingsDirectory, SharedState& state);
bool saveHandRatedBuyers(const std::filesystem::path& settingsDirectory, SharedState& state,
                         std::set<std::string> buyers);
void loadAutoRateDays(const std::filesystem::path& settingsDirectory, SharedState& state);
// The account's two switches, kept beside its threshold in keys the older
// Windows program does not know (and leaves alone): whether automatic rating
// runs, and whether a bad rating asks first. Both are on unless saved as "0".
void loadAccountSwitches(const std::filesystem::path& settingsDirectory, SharedState& state);

// The threshold, whole days, as the settings window accepted it.
bool saveAutoRateDays(const std::filesystem::path& settingsDirectory, SharedState& state,
                      std::int32_t days);
bool saveAutoRateEnabled(const std::filesystem::path& settingsDirectory, SharedState& state,
                         bool enabled);
bool saveConfirmBadRatings(const std::filesystem::path& settingsDirectory, SharedState& state,
                           bool confirm);
bool saveRateText(const std::filesystem::path& settingsDirectory, SharedState& state, RateKind kind,
                  std::string_view text);

// The preset of an order; empty when there is none.
std::string readBadRatePreset(const std::filesystem::path& settingsDirectory,
                              const SharedState& state, std::string_view orderId);
// The text a bad rating of an order carries: its preset, else the account's
// general bad-rating text; none when neither can be posted.
std::optional<std::string> badRatingTextFor(const std::filesystem::path& settingsDirectory,
                                            const SharedState& state, std::string_view orderId);
// The preset of an order whose number is a section of the preset file, found
// by exact comparison; the text may be empty.
std::optional<std::string> findBadRatePreset(const std::filesystem::path& settingsDirectory,
                                             const SharedState& state, std::string_view orderId);
bool saveBadRatePreset(const std::filesystem::path& settingsDirectory, const SharedState& state,
                       std::string_view orderId, std::string_view text);

}  // namespace tesmira
