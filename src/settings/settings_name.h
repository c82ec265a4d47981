#pragma once
// The name an account's settings are kept under: its section in Config.ini
// and the start of its own files' names. The Windows version keeps them
// under the account's name as it stands, and so does this program wherever
// that name is the account's alone, so that files copied from Windows read
// as before. But the Windows functions fold names that differ in the case of
// their letters, or in spaces around them, into one section, while the files
// stay apart; the name Config would make Config.ini itself the account's
// preset file, and the program keeps a section of its own there. Such an
// account gets a name of its own.
//
// Which account a section is, is kept in it, in a key the Windows version
// leaves alone; a section without that key is the account that wrote its
// header with the very same spelling, or a new account's.

#include <filesystem>
#include <string>
#include <string_view>

namespace tesmira {

// Claims the account's section where it is free. Reads and writes Config.ini.
std::string settingsNameFor(const std::filesystem::path& settingsDirectory,
                            std::string_view accountName);

// The name of its own of an account whose name is not its alone: the name,
// "~" and eight hexadecimal digits from its bytes, so that two accounts
// never share one.
std::string ownSettingsName(std::string_view accountName);

}  // namespace tesmira
