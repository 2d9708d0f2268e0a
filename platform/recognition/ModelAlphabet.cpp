#include "ModelAlphabet.h"

#include "RecognitionFolders.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// A model file starts with its count of parts and each part's offset (-1 when absent), little-endian;
// a part runs to the next present one. The network's character set is part 21.
constexpr qint32 kParts = 24;
constexpr int kNetworkCharacters = 21;
// A character set's text is small: anything larger is no model file's.
constexpr qint64 kMostCharacterSetBytes = 16 << 20;

}  // namespace

ModelAlphabet ModelAlphabet::read(QIODevice& file) {
    ModelAlphabet alphabet;
    const QByteArray head = file.read(4 + 8 * kParts);
    if (head.size() != 4 + 8 * kParts || qFromLittleEndian<qint32>(head.constData()) != kParts) return alphabet;
    std::vector<qint64> offsets(kParts);
    for (int k = 0; k < kParts; ++k) offsets[std::size_t(k)] = qFromLittleEndian<qint64>(head.constData() + 4 + 8 * k);
    const qint64 start = offsets[kNetworkCharacters];
    qint64 end = file.size();
    for (int k = kNetworkCharacters + 1; k < kParts; ++k)
        if (offsets[std::size_t(k)] >= 0) {
            end = offsets[std::size_t(k)];
            break;
        }
    if (start < head.size() || end <= start || end - start > kMostCharacterSetBytes || !file.seek(start)) return alphabet;
    const QByteArray text = file.read(end - start);
    // A count line, then a line per character: the character's text first, up to a space.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QByteArray& line = lines[k];
        const QList<uint> chars = QString::fromUtf8(line.left(line.indexOf(' '))).toUcs4();
        if (chars.size() == 1) alphabet.chars_.insert(char32_t(chars.front()));
    }
    return alphabet;
}

std::shared_ptr<const ModelAlphabet> ModelAlphabet::of(const QString& model) {
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<const ModelAlphabet>> read;
    std::lock_guard lock(mutex);
    auto& kept = read[model];
    if (!kept) {
        QFile file(QDir(recognitionDataFolder()).filePath(model + QStringLiteral(".traineddata")));
        kept = std::make_shared<const ModelAlphabet>(file.open(QIODevice::ReadOnly) ? ModelAlphabet::read(file) : ModelAlphabet());
    }
    return kept;
}

}  // namespace platform
