#include "settings/profile_file.h"

#include "settings/ini_text.h"
#include "settings/settings_file.h"
#include "settings/settings_lock.h"
#include "text/gbk_conversion.h"

namespace tesmira {
namespace {

constexpr std::size_t valueLimit = 10239;

// The encodings a settings file comes in: the program writes GBK, and an
// editor on Windows may save it as "Unicode", UTF-16 with a byte-order mark,
// which the Windows functions read as well, or as UTF-8 with a byte-order
// mark, whose first section a byte-wise reader would miss.
enum class FileEncoding { gbk, utf16LittleEndian, utf16BigEndian, utf8 };

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

struct ProfileText {
    std::string text;  // GBK
    FileEncoding encoding = FileEncoding::gbk;
};

// The file's text in GBK; none when it cannot be taken whole (UTF-16 or
// UTF-8 that is not valid, or that holds a character GBK lacks).
std::optional<ProfileText> decode(std::string_view bytes) {
    const auto utf16 = [&](Utf16Order order, FileEncoding encoding) -> std::optional<ProfileText> {
        auto text = gbkFromUtf16(bytes.substr(2), order);
        return text ? std::optional<ProfileText>({std::move(*text), encoding}) : std::nullopt;
    };
    if (bytes.starts_with("\xFF\xFE"))
        return utf16(Utf16Order::littleEndian, FileEncoding::utf16LittleEndian);
    if (bytes.starts_with("\xFE\xFF"))
        return utf16(Utf16Order::bigEndian, FileEncoding::utf16BigEndian);
    if (bytes.starts_with(utf8Mark)) {
        auto text = gbkFromUtf8(bytes.substr(utf8Mark.size()));
        return text ? std::optional<ProfileText>({std::move(*text), FileEncoding::utf8})
                    : std::nullopt;
    }
    return ProfileText{std::string(bytes), FileEncoding::gbk};
}

std::optional<std::string> encode(const ProfileText& profile) {
    if (profile.encoding == FileEncoding::gbk)
        return profile.text;
    if (profile.encoding == FileEncoding::utf8) {
        auto bytes = utf8FromGbk(profile.text);
        return bytes ? std::optional<std::string>(std::string(utf8Mark) + *bytes) : std::nullopt;
    }
    const bool little = profile.encoding == FileEncoding::utf16LittleEndian;
    auto bytes =
        utf16FromGbk(profile.text, little ? Utf16Order::littleEndian : Utf16Order::bigEndian);
    if (!bytes)
        return std::nullopt;
    return std::string(little ? "\xFF\xFE" : "\xFE\xFF") + *bytes;
}

std::string readableText(const std::filesystem::path& file) {
    const auto profile = decode(readFileOrEmpty(file));
    return profile ? profile->text : std::string();
}

std::string oneLine(std::string_view value) {
    value = value.substr(0, value.find('\0'));
    std::string line;
    line.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
                ++i;
            }
            line += ' ';
        } else {
            line += value[i];
        }
    }
    return line;
}

}  // namespace

bool isValidSectionName(std::string_view section) {
    return isValidIniName(section);
}

std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key) {
    if (!isValidSectionName(section)) {
        return {};
    }
    return iniValue(readableText(file), section, key).value_or("").substr(0, valueLimit);
}

std::vector<std::string> profileSectionNames(const std::filesystem::path& file) {
    return iniSectionNames(readableText(file));
}

bool writeProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value) {
    if (!isValidSectionName(section) || !isValidIniName(key)) {
        return false;
    }
    const SettingsLock lock(file.parent_path());
    const auto bytes = readFileIfReadable(file);
    auto profile = bytes ? decode(*bytes) : std::nullopt;
    // A file the reader cannot take whole is left as it is: a rewrite would
    // drop what it could not read (a zero byte hides the rest of a file from
    // other readers too).
    if (!profile || profile->text.find('\0') != std::string::npos) {
        return false;
    }
    profile->text = withIniValue(profile->text, section, key, oneLine(value));
    const auto encoded = encode(*profile);
    return encoded && replaceFile(file, *encoded);
}

}  // namespace tesmira
