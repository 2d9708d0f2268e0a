/*
 * Decodes UTF-8 in one stateless pass, so any malformed or cut-off sequence gives nothing.
 */
#include "services/Utf8Text.h"

#include <QStringDecoder>

namespace quaystone {

std::optional<QString> utf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

}  // namespace quaystone
