#pragma once
// The program's texts are GBK bytes; Qt's are Unicode. These are the only
// crossings between the two.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace tesmira::ui {

QString fromGbk(std::string_view bytes);
// Characters GBK cannot hold become "?".
std::string toGbk(const QString& text);
// None when the text holds a character GBK cannot hold.
std::optional<std::string> toGbkExactly(const QString& text);

}  // namespace tesmira::ui
