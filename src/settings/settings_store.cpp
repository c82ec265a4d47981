#include "settings/settings_store.h"

#include "settings/profile_file.h"
#include "settings/settings_file.h"
#include "settings/settings_paths.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"
#include "text/response_text.h"

namespace tesmira {
namespace {

std::string_view fileEnding(RateKind kind) {
    return kind == RateKind::good ? gbk::goodTextFileEnding : gbk::badTextFileEnding;
}

std::string& rateText(SharedState& state, RateKind kind) {
    return kind == RateKind::good ? state.goodRateText : state.badRateText;
}

void loadRateText(const std::filesystem::path& directory, SharedState& state, RateKind kind,
                  std::string_view defaultText) {
    const auto file = accountFilePath(directory, state.accountName, fileEnding(kind));
    std::string text = file ? responseText(readFileOrEmpty(*file)) : std::string();
    if (text.empty()) {
        text = defaultText;
        if (file) {
            replaceFile(*file, text);
        }
    }
    rateText(state, kind) = std::move(text);
}

std::optional<std::filesystem::path> presetFile(const std::filesystem::path& directory,
                                                const SharedState& state) {
    return accountFilePath(directory, state.accountName, ".ini");
}

}  // namespace

void loadRateTexts(const std::filesystem::path& settingsDirectory, SharedState& state) {
    loadRateText(settingsDirectory, state, RateKind::good, gbk::defaultGoodRateText);
    loadRateText(settingsDirectory, state, RateKind::bad, gbk::defaultBadRateText);
    const auto more =
        accountFilePath(settingsDirectory, state.accountName, gbk::moreGoodTextsFileEnding);
    state.moreGoodRateTexts =
        more ? textsOfBlocks(responseText(readFileOrEmpty(*more))) : std::vector<std::string>();
    if (state.moreGoodRateTexts.size() > mostGoodTexts - 1)
        state.moreGoodRateTexts.resize(mostGoodTexts - 1);
}

std::vector<std::string> textsOfBlocks(std::string_view text) {
    std::vector<std::string> texts;
    std::string block;
    const auto endBlock = [&] {
        while (block.ends_with("\r\n"))
            block.resize(block.size() - 2);
        if (!block.empty())
            texts.push_back(std::move(block));
        block.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, end - start);
        start = end;
        std::string_view content = line;
        while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
            content.remove_suffix(1);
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
    if (texts.empty())
        return false;
    bool saved = saveRateText(settingsDirectory, state, RateKind::good, texts.front());
    state.moreGoodRateTexts.assign(texts.begin() + 1, texts.end());
    const auto more =
        accountFilePath(settingsDirectory, state.accountName, gbk::moreGoodTextsFileEnding);
    saved = more && replaceFile(*more, blocksOfTexts(state.moreGoodRateTexts)) && saved;
    return saved;
}

std::set<std::string> buyerNamesOf(std::string_view text) {
    std::set<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view name = text.substr(start, end - start);
        start = end + 1;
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

void loadHandRatedBuyers(const std::filesystem::path& settingsDirectory, SharedState& state) {
    const auto file =
        accountFilePath(settingsDirectory, state.accountName, gbk::handRatedBuyersFileEnding);
    state.handRatedBuyers =
        file ? buyerNamesOf(responseText(readFileOrEmpty(*file))) : std::set<std::string>();
}

bool saveHandRatedBuyers(const std::filesystem::path& settingsDirectory, SharedState& state,
                         std::set<std::string> buyers) {
    state.handRatedBuyers = std::move(buyers);
    const auto file =
        accountFilePath(settingsDirectory, state.accountName, gbk::handRatedBuyersFileEnding);
    return file && replaceFile(*file, linesOfBuyerNames(state.handRatedBuyers));
}

void loadAutoRateDays(const std::filesystem::path& settingsDirectory, SharedState& state) {
    const std::int32_t days = leadingInteger(readProfileString(
        configFilePath(settingsDirectory), state.accountName, gbk::autoRateTimeKey));
    state.autoRateDays = days == 0 ? 5 : days;
}

void loadAccountSwitches(const std::filesystem::path& settingsDirectory, SharedState& state) {
    const auto isOn = [&](std::string_view key) {
        return readProfileString(configFilePath(settingsDirectory), state.accountName, key) != "0";
    };
    state.autoRateEnabled = isOn(gbk::autoRateEnabledKey);
    state.confirmBadRatings = isOn(gbk::confirmBadRatingKey);
}

bool saveAutoRateDays(const std::filesystem::path& settingsDirectory, SharedState& state,
                      std::int32_t days) {
    state.autoRateDays = days;
    return writeProfileString(configFilePath(settingsDirectory), state.accountName,
                              gbk::autoRateTimeKey, std::to_string(days));
}

bool saveAutoRateEnabled(const std::filesystem::path& settingsDirectory, SharedState& state,
                         bool enabled) {
    state.autoRateEnabled = enabled;
    return writeProfileString(configFilePath(settingsDirectory), state.accountName,
                              gbk::autoRateEnabledKey, enabled ? "1" : "0");
}

bool saveConfirmBadRatings(const std::filesystem::path& settingsDirectory, SharedState& state,
                           bool confirm) {
    state.confirmBadRatings = confirm;
    return writeProfileString(configFilePath(settingsDirectory), state.accountName,
                              gbk::confirmBadRatingKey, confirm ? "1" : "0");
}

bool saveRateText(const std::filesystem::path& settingsDirectory, SharedState& state, RateKind kind,
                  std::string_view text) {
    rateText(state, kind) = text;
    const auto file = accountFilePath(settingsDirectory, state.accountName, fileEnding(kind));
    return file && replaceFile(*file, text);
}

std::string readBadRatePreset(const std::filesystem::path& settingsDirectory,
                              const SharedState& state, std::string_view orderId) {
    const auto file = presetFile(settingsDirectory, state);
    return file ? readProfileString(*file, orderId, gbk::badRateContentKey) : std::string();
}

std::string badRatingTextFor(const std::filesystem::path& settingsDirectory,
                             const SharedState& state, std::string_view orderId) {
    std::string text = readBadRatePreset(settingsDirectory, state, orderId);
    return text.empty() ? state.badRateText : text;
}

std::optional<std::string> findBadRatePreset(const std::filesystem::path& settingsDirectory,
                                             const SharedState& state, std::string_view orderId) {
    const auto file = presetFile(settingsDirectory, state);
    if (!file || !isValidSectionName(orderId)) {
        return std::nullopt;
    }
    for (const std::string& section : profileSectionNames(*file)) {
        if (section == orderId) {
            return readProfileString(*file, orderId, gbk::badRateContentKey);
        }
    }
    return std::nullopt;
}

bool saveBadRatePreset(const std::filesystem::path& settingsDirectory, const SharedState& state,
                       std::string_view orderId, std::string_view text) {
    const auto file = presetFile(settingsDirectory, state);
    return file && writeProfileString(*file, orderId, gbk::badRateContentKey, text);
}

}  // namespace tesmira
