/*
 * Converts between GBK bytes and QString with a fresh Qt codec on each call, so no codec state
 * carries over from one text to the next.
 */
#include "ui/gbk_qt.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tesmira::ui {

QString fromGbk(std::string_view bytes) {
    QStringDecoder decoder("GBK");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::string> toGbkExactly(const QString& text) {
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(text);
    // The encoder flags characters that GBK cannot hold. toGbk ignores that flag and keeps the
    // bytes, but this function gives up on the whole text.
    if (encoder.hasError())
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tesmira::ui
