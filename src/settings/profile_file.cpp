#include "settings/profile_file.h"

#include <algorithm>
#include <optional>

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
struct ByteOrderMark {
    std::string_view bytes;
    UnicodeForm form;
};
constexpr ByteOrderMark byteOrderMarks[] = {
    {"\xFF\xFE", UnicodeForm::utf16LittleEndian},
    {"\xFE\xFF", UnicodeForm::utf16BigEndian},
    {"\xEF\xBB\xBF", UnicodeForm::utf8},
};

// In the text of a Unicode file, a character GBK lacks (or a sequence that is
// not valid) stands as this byte, which no GBK text holds: a name given in
// GBK never matches it, as the Windows functions, comparing in Unicode, never
// match it either; what a read hands back shows it as "?", as their
// conversion to the code page does.
constexpr char foreignCharacter = '\xFF';

// A settings file as the reader sees it: its text in GBK, its zero
// characters dealt with (zerosAsLineBreaks).
struct ProfileText {
    std::string text;
    // For a Unicode file: its byte-order mark, its bytes after the mark with
    // the zero characters dealt with, and for each byte of `text` and its
    // end, where its character starts in those bytes; an edit of `text` is
    // made there.
    std::optional<ByteOrderMark> mark;
    std::string unicode;
    std::vector<std::size_t> sources;
};

// The code units of a text: bytes, or the 16-bit units of UTF-16.
struct Units {
    std::string_view bytes;
    std::size_t width;  // 1 or 2
    bool bigEndian;
    std::size_t count() const { return bytes.size() / width; }
    unsigned at(std::size_t i) const {
        if (width == 1)
            return static_cast<unsigned char>(bytes[i]);
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? first << 8 | second : second << 8 | first;
    }
    std::string_view unit(std::size_t i) const { return bytes.substr(i * width, width); }
};

// The text with its zero characters dealt with, as the Windows functions
// read them: a run of them at the start of a line, or at its end, is
// dropped; one inside a line ends that line there (a value ends at a zero
// for those functions too), so what follows it on the line stands alone and
// every line after it reads as it did. A write keeps the text so, without
// the zeros and without losing what came after them.
std::string zerosAsLineBreaks(const Units& units) {
    const auto isBreak = [](unsigned unit) { return unit == '\r' || unit == '\n'; };
    std::string lineBreak;  // the text's own, in its encoding
    for (std::size_t i = 0; i < units.count() && lineBreak.empty(); ++i) {
        if (!isBreak(units.at(i)))
            continue;
        lineBreak = units.unit(i);
        if (units.at(i) == '\r' && i + 1 < units.count() && units.at(i + 1) == '\n')
            lineBreak += units.unit(i + 1);
    }
    if (lineBreak.empty())
        lineBreak = units.width == 1 ? "\r\n"
                    : units.bigEndian ? std::string("\0\r\0\n", 4)
                                      : std::string("\r\0\n\0", 4);
    std::string out;
    out.reserve(units.bytes.size());
    for (std::size_t i = 0; i < units.count();) {
        if (units.at(i) != 0) {
            out += units.unit(i++);
            continue;
        }
        const bool lineStart = i == 0 || isBreak(units.at(i - 1));
        while (i < units.count() && units.at(i) == 0)
            ++i;
        const bool lineEnd = i == units.count() || isBreak(units.at(i));
        if (!lineStart && !lineEnd)
            out += lineBreak;
    }
    // A stray byte at the end of UTF-16 stays, for the write to refuse.
    out += units.bytes.substr(units.count() * units.width);
    return out;
}

// None when the system cannot convert the file's encoding.
std::optional<ProfileText> decode(std::string_view bytes) {
    for (const ByteOrderMark& mark : byteOrderMarks) {
        if (!bytes.starts_with(mark.bytes))
            continue;
        const bool utf16 = mark.form != UnicodeForm::utf8;
        std::string unicode = zerosAsLineBreaks(
            {bytes.substr(mark.bytes.size()), utf16 ? 2u : 1u,
             mark.form == UnicodeForm::utf16BigEndian});
        auto reading = readAsGbk(unicode, mark.form, foreignCharacter);
        if (!reading)
            return std::nullopt;
        return ProfileText{std::move(reading->text), mark, std::move(unicode),
                           std::move(reading->sources)};
    }
    return ProfileText{zerosAsLineBreaks({bytes, 1, false}), std::nullopt, {}, {}};
}

// What a read hands back, in GBK.
std::string shown(std::string text, const ProfileText& profile) {
    if (profile.mark)
        std::replace(text.begin(), text.end(), foreignCharacter, '?');
    return text;
}

// The file's new bytes with `edit` made: in its own encoding, every byte
// outside the edit as it was (the characters GBK lacks included), and
// nothing after the zero character. None when that cannot be done whole.
std::optional<std::string> editedFile(const ProfileText& profile, const IniEdit& edit) {
    if (!profile.mark)
        return std::string(profile.text).replace(edit.from, edit.to - edit.from, edit.replacement);
    // A stray byte at the end of UTF-16 would pair up with whatever an edit
    // put after it, and every character after that would change.
    if (profile.mark->form != UnicodeForm::utf8 && profile.unicode.size() % 2 != 0)
        return std::nullopt;
    const auto replacement = unicodeFromGbk(edit.replacement, profile.mark->form);
    if (!replacement)
        return std::nullopt;
    const std::size_t from = profile.sources[edit.from], to = profile.sources[edit.to];
    std::string bytes(profile.mark->bytes);
    bytes.append(profile.unicode, 0, from);
    bytes += *replacement;
    bytes.append(profile.unicode, to);
    return bytes;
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
    const auto profile = decode(readFileOrEmpty(file));
    if (!profile)
        return {};
    const std::string value = shown(iniValue(profile->text, section, key).value_or(""), *profile);
    // The cut falls between characters, as the Windows functions' does.
    return value.size() > valueLimit ? cutGbk(value, valueLimit) : value;
}

std::vector<std::string> profileSectionNames(const std::filesystem::path& file) {
    const auto profile = decode(readFileOrEmpty(file));
    if (!profile)
        return {};
    std::vector<std::string> names = iniSectionNames(profile->text);
    for (std::string& name : names)
        name = shown(std::move(name), *profile);
    return names;
}

bool writeProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value) {
    if (!isValidSectionName(section) || !isValidIniName(key)) {
        return false;
    }
    const SettingsLock lock(file.parent_path());
    const auto bytes = readFileIfReadable(file);
    const auto profile = bytes ? decode(*bytes) : std::nullopt;
    // A file that cannot be read is left as it is: a rewrite would drop it.
    if (!profile) {
        return false;
    }
    // In a Unicode file, a name that has no Unicode form names nothing: it
    // could only match the stand-in of a character GBK lacks.
    if (profile->mark && (!unicodeFromGbk(section, profile->mark->form) ||
                          !unicodeFromGbk(key, profile->mark->form))) {
        return false;
    }
    const auto edited =
        editedFile(*profile, iniValueEdit(profile->text, section, key, oneLine(value)));
    return edited && replaceFile(file, *edited);
}

}  // namespace tesmira
