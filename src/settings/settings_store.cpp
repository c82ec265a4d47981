/*
 * Loads an account's settings into SharedState and saves them back, in Config.ini, the preset file
 * and the account's text files. Every path and Config.ini section goes through keptUnder. Text
 * files are decoded by readAccountText and written back through writeTextFile in the encoding the
 * file holds at that moment. Texts that cannot be posted as read are recorded in textFileFaults,
 * one entry per file. Each save sets the state first and then writes, so the state keeps the new
 * value when the write fails.
 */
#include "settings/settings_store.h"

#include "settings/account_text.h"
#include "settings/profile_file.h"
#include "settings/settings_file.h"
#include "settings/settings_paths.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

const std::string& keptUnder(const SharedState& state) {
    // settingsName, when set, wins over accountName, so an account given a name of its own reads
    // and writes only that name's files and section.
    return state.settingsName.empty() ? state.accountName : state.settingsName;
}

std::string_view fileEnding(RateKind kind) {
    return kind == RateKind::good ? gbk::goodTextFileEnding : gbk::badTextFileEnding;
}

std::string& rateText(SharedState& state, RateKind kind) {
    return kind == RateKind::good ? state.goodRateText : state.badRateText;
}

// The account's text file, read in its encoding; empty for one missing.
AccountText readTextFile(const std::filesystem::path& directory, const SharedState& state,
                         std::string_view ending) {
    // An account name that cannot form a path reads as an empty text, the same as a missing file.
    const auto file = accountFilePath(directory, keptUnder(state), ending);
    return file ? readAccountText(readFileOrEmpty(*file)) : AccountText{};
}

// Writes a text file of the account in the encoding it holds now.
bool writeTextFile(const std::filesystem::path& directory, SharedState& state,
                   std::string_view ending, std::string_view text) {
    const auto file = accountFilePath(directory, keptUnder(state), ending);
    if (!file)
        return false;
    // The file is read again to learn its current encoding. When the text cannot be put in that
    // encoding, nothing is written and false comes back.
    const auto bytes = accountTextBytes(text, encodingOfFile(readFileOrEmpty(*file)));
    if (!bytes || !replaceFile(*file, *bytes))
        return false;
    const std::string name = keptUnder(state) + std::string(ending);
    // A fault is cleared only once its file has been rewritten, matched by the name noteFault gave
    // it.
    std::erase_if(state.textFileFaults,
                  [&](const TextFileFault& fault) { return fault.file == name; });
    return true;
}

// Notes that a text of the file is left out, once a file.
void noteFault(SharedState& state, std::string_view ending, std::string_view why) {
    const std::string name = keptUnder(state) + std::string(ending);
    // Only the first reason per file is kept; later faults of the same file are dropped.
    for (const TextFileFault& fault : state.textFileFaults)
        if (fault.file == name)
            return;
    state.textFileFaults.push_back({name, std::string(why)});
}

// A text the program would post changed is left out, never posted; the
// earlier versions read raw GBK up to a zero byte, so a text saved as UTF-8
// went out as those bytes.
void loadRateText(const std::filesystem::path& directory, SharedState& state, RateKind kind,
                  std::string_view defaultText) {
    const AccountText read = readTextFile(directory, state, fileEnding(kind));
    std::string& value = rateText(state, kind);
    // A missing, unreadable or empty file takes the default text and writes it back; the write's
    // result is ignored, so the default stays in the state even when it fails.
    if (read.text.empty()) {
        value = defaultText;
        writeTextFile(directory, state, fileEnding(kind), value);
    } else if (const std::string_view fault = textFault(read.text); !fault.empty()) {
        // A faulty text is emptied so it is never posted: goodTextsOf skips it, and
        // badRatingTextFor falls back to none.
        value.clear();
        noteFault(state, fileEnding(kind), fault);
    } else {
        value = read.text;
    }
}

std::optional<std::filesystem::path> presetFile(const std::filesystem::path& directory,
                                                const SharedState& state) {
    return accountFilePath(directory, keptUnder(state), ".ini");
}

}  // namespace

void loadRateTexts(const std::filesystem::path& settingsDirectory, SharedState& state) {
    // Faults are cleared here and not in loadHandRatedBuyers, so calling this after that function
    // erases the buyers' faults.
    state.textFileFaults.clear();
    loadRateText(settingsDirectory, state, RateKind::good, gbk::defaultGoodRateText);
    loadRateText(settingsDirectory, state, RateKind::bad, gbk::defaultBadRateText);
    state.moreGoodRateTexts.clear();
    for (std::string& text :
         textsOfBlocks(readTextFile(settingsDirectory, state, gbk::moreGoodTextsFileEnding).text)) {
        if (const std::string_view fault = textFault(text); !fault.empty())
            noteFault(state, gbk::moreGoodTextsFileEnding, fault);
        else if (state.moreGoodRateTexts.size() < mostGoodTexts - 1)
            state.moreGoodRateTexts.push_back(std::move(text));
    }
}

std::string textsLeftOutText(const SharedState& state) {
    std::string text;
    for (const TextFileFault& fault : state.textFileFaults) {
        if (!text.empty())
            text += gbk::ideographicSemicolon;
        text += std::string(gbk::textLeftOutPrefix) + fault.file +
                std::string(gbk::textLeftOutMiddle) + fault.why;
    }
    return text;
}

std::optional<TextFileFault> textFaultOf(const SharedState& state, RateKind kind) {
    for (const TextFileFault& fault : state.textFileFaults) {
        // A bad kind matches only the bad text file; a good kind matches the general good file or
        // the file of more good texts. The first match in noting order is returned.
        const bool ofKind = kind == RateKind::bad
                                ? fault.file.ends_with(gbk::badTextFileEnding)
                                : fault.file.ends_with(gbk::goodTextFileEnding) ||
                                      fault.file.ends_with(gbk::moreGoodTextsFileEnding);
        if (ofKind)
            return fault;
    }
    return std::nullopt;
}

std::vector<std::string> goodTextsOf(const SharedState& state) {
    std::vector<std::string> texts;
    if (!state.goodRateText.empty())
        texts.push_back(state.goodRateText);
    texts.insert(texts.end(), state.moreGoodRateTexts.begin(), state.moreGoodRateTexts.end());
    return texts;
}

std::vector<std::string> textsOfBlocks(std::string_view text) {
    std::vector<std::string> texts;
    std::string block;
    const auto endBlock = [&] {
        // Each line was added with "\r\n", so the trailing pairs are stripped. E.g. "a\nb\n\nc"
        // gives "a\r\nb" and "c".
        while (block.ends_with("\r\n"))
            block.resize(block.size() - 2);
        if (!block.empty())
            texts.push_back(std::move(block));
        block.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // end points just past the '\n', or at the end of the text for a last line without one.
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, end - start);
        start = end;
        std::string_view content = line;
        // Every trailing CR and LF is dropped, so LF-only input comes out with CRLF line breaks.
        while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
            content.remove_suffix(1);
        // A line of only spaces and tabs counts as blank. Several blank lines in a row make no
        // empty text, because endBlock skips an empty block.
        if (content.find_first_not_of(" \t") == std::string_view::npos) {
            endBlock();  // a blank line ends a text
            continue;
        }
        block += content;
        block += "\r\n";
    }
    endBlock();
    return texts;
}

std::string blocksOfTexts(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty())
            joined += "\r\n\r\n";
        joined += text;
    }
    return joined;
}

bool saveGoodTexts(const std::filesystem::path& settingsDirectory, SharedState& state,
                   const std::vector<std::string>& texts) {
    // An empty list writes nothing and returns false.
    if (texts.empty())
        return false;
    bool saved = saveRateText(settingsDirectory, state, RateKind::good, texts.front());
    state.moreGoodRateTexts.assign(texts.begin() + 1, texts.end());
    // The write comes before "&& saved", so the second file is written even when the first write
    // failed; true needs both.
    return writeTextFile(settingsDirectory, state, gbk::moreGoodTextsFileEnding,
                         blocksOfTexts(state.moreGoodRateTexts)) &&
           saved;
}

std::set<std::string> buyerNamesOf(std::string_view text) {
    std::set<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view name = text.substr(start, end - start);
        // One past the last newline ends the loop, so a final line without a newline is still
        // read.
        start = end + 1;
        // Trailing CR, spaces and tabs and leading spaces and tabs are trimmed; the set drops
        // duplicates, so " bob \r\nbob" gives one name.
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        if (!name.empty())
            names.emplace(name);
    }
    return names;
}

std::string linesOfBuyerNames(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += name + "\r\n";
    return text;
}

// A name that cannot be read as written could match nobody, or the wrong
// buyer: it is left out, and the file named.
void loadHandRatedBuyers(const std::filesystem::path& settingsDirectory, SharedState& state) {
    state.handRatedBuyers.clear();
    for (const std::string& name : buyerNamesOf(
             readTextFile(settingsDirectory, state, gbk::handRatedBuyersFileEnding).text)) {
        if (const std::string_view fault = textFault(name); !fault.empty())
            noteFault(state, gbk::handRatedBuyersFileEnding, fault);
        else
            state.handRatedBuyers.insert(name);
    }
}

bool saveHandRatedBuyers(const std::filesystem::path& settingsDirectory, SharedState& state,
                         std::set<std::string> buyers) {
    state.handRatedBuyers = std::move(buyers);
    return writeTextFile(settingsDirectory, state, gbk::handRatedBuyersFileEnding,
                         linesOfBuyerNames(state.handRatedBuyers));
}

void loadAutoRateDays(const std::filesystem::path& settingsDirectory, SharedState& state) {
    const std::int32_t days = leadingInteger(readProfileString(
        configFilePath(settingsDirectory), keptUnder(state), gbk::autoRateTimeKey));
    // A result of 0 becomes 5; any other value, negative ones included, is kept.
    state.autoRateDays = days == 0 ? 5 : days;
}

void loadAccountSwitches(const std::filesystem::path& settingsDirectory, SharedState& state) {
    const auto isOn = [&](std::string_view key) {
        // Any value other than exactly "0" counts as on.
        return readProfileString(configFilePath(settingsDirectory), keptUnder(state), key) != "0";
    };
    state.autoRateEnabled = isOn(gbk::autoRateEnabledKey);
    state.confirmBadRatings = isOn(gbk::confirmBadRatingKey);
}

bool saveAutoRateDays(const std::filesystem::path& settingsDirectory, SharedState& state,
                      std::int32_t days) {
    state.autoRateDays = days;
    return writeProfileString(configFilePath(settingsDirectory), keptUnder(state),
                              gbk::autoRateTimeKey, std::to_string(days));
}

bool saveAutoRateEnabled(const std::filesystem::path& settingsDirectory, SharedState& state,
                         bool enabled) {
    state.autoRateEnabled = enabled;
    return writeProfileString(configFilePath(settingsDirectory), keptUnder(state),
                              gbk::autoRateEnabledKey, enabled ? "1" : "0");
}

bool saveConfirmBadRatings(const std::filesystem::path& settingsDirectory, SharedState& state,
                           bool confirm) {
    state.confirmBadRatings = confirm;
    return writeProfileString(configFilePath(settingsDirectory), keptUnder(state),
                              gbk::confirmBadRatingKey, confirm ? "1" : "0");
}

bool saveRateText(const std::filesystem::path& settingsDirectory, SharedState& state, RateKind kind,
                  std::string_view text) {
    rateText(state, kind) = text;
    return writeTextFile(settingsDirectory, state, fileEnding(kind), text);
}

std::string readBadRatePreset(const std::filesystem::path& settingsDirectory,
                              const SharedState& state, std::string_view orderId) {
    const auto file = presetFile(settingsDirectory, state);
    // An account name that cannot form a path gives an empty preset, without reading anything.
    return file ? readProfileString(*file, orderId, gbk::badRateContentKey) : std::string();
}

std::optional<std::string> badRatingTextFor(const std::filesystem::path& settingsDirectory,
                                            const SharedState& state, std::string_view orderId) {
    std::string text = readBadRatePreset(settingsDirectory, state, orderId);
    // An empty preset falls back to the general bad text; when that is empty too, because it was
    // left out or never set, there is no text.
    if (text.empty())
        text = state.badRateText;
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

std::optional<std::string> findBadRatePreset(const std::filesystem::path& settingsDirectory,
                                             const SharedState& state, std::string_view orderId) {
    const auto file = presetFile(settingsDirectory, state);
    if (!file || !isValidSectionName(orderId)) {
        return std::nullopt;
    }
    for (const std::string& section : profileSectionNames(*file)) {
        // Exact byte comparison, so a section whose name differs only in the case of its letters
        // is not found here.
        if (section == orderId) {
            return readProfileString(*file, orderId, gbk::badRateContentKey);
        }
    }
    return std::nullopt;
}

bool saveBadRatePreset(const std::filesystem::path& settingsDirectory, const SharedState& state,
                       std::string_view orderId, std::string_view text) {
    const auto file = presetFile(settingsDirectory, state);
    // No valid preset path means false, with nothing written.
    return file && writeProfileString(*file, orderId, gbk::badRateContentKey, text);
}

}  // namespace tesmira
