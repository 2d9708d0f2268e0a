#pragma once

// Pictures holding machine-readable codes, drawn with the code library's own writer. It writes every
// kind the reader takes except Micro QR, drawn here by hand (MicroQrSymbol.h), and GS1 DataBar (plain
// and expanded), which no picture here has.

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "platform/MachineReadableCode.h"
#include "support/MicroQrSymbol.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

struct CodeSample {
    ZXing::BarcodeFormat format;
    platform::MachineReadableCode::Kind kind;
    QString content;
};

// One sample of each kind the writer makes, with contents that pass each kind's check digits.
inline const std::vector<CodeSample>& codeSamples() {
    using F = ZXing::BarcodeFormat;
    using K = platform::MachineReadableCode::Kind;
    static const std::vector<CodeSample> samples{
        {F::QRCode, K::qrCode, QStringLiteral("https://example.org/pay?invoice=4711")},
        {F::MicroQRCode, K::microQrCode, QStringLiteral("0123456789")},
        {F::DataMatrix, K::dataMatrix, QStringLiteral("Order 4711-B, shelf 12")},
        {F::Aztec, K::aztec, QStringLiteral("Boarding pass 12C LHR")},
        {F::PDF417, K::pdf417, QStringLiteral("PDF417 ticket 2026-12-14")},
        {F::EAN13, K::ean13, QStringLiteral("4006381333931")},
        {F::EAN8, K::ean8, QStringLiteral("96385074")},
        {F::UPCA, K::upcA, QStringLiteral("036000291452")},
        {F::UPCE, K::upcE, QStringLiteral("01234565")},
        {F::Code128, K::code128, QStringLiteral("Lumaveil-128")},
        {F::Code39, K::code39, QStringLiteral("LUMA-39")},
        {F::Code93, K::code93, QStringLiteral("LUMA93")},
        {F::Codabar, K::codabar, QStringLiteral("40156")},
        {F::ITF, K::itf, QStringLiteral("12345678")},
    };
    return samples;
}

// The code alone, black on white, `module` pixels per module, with the writer's quiet zone; a linear
// code is 50 modules high.
inline QImage drawCode(ZXing::BarcodeFormat format, const QString& content, int module) {
    if (format == ZXing::BarcodeFormat::MicroQRCode) return drawMicroQr(content, module);
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(10).encode(content.toStdString(), 0, 0);
    const bool linear = bits.height() == 1;
    QImage image(bits.width() * module, linear ? 50 * module : bits.height() * module, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            if (bits.get(x, y)) p.fillRect(x * module, y * module, module, linear ? image.height() : module, Qt::black);
    return image;
}

// A screenshot-like picture: a title bar, lines of text and, in cards below, the given codes with
// captions, laid out row by row. `scale` draws it all larger, as a screen of that pixel density does.
// `placed`, when given, receives each code's rectangle in the picture's pixels.
inline QImage screenshotWithCodes(const std::vector<QImage>& codes, double scale, int width = 900,
                                  std::vector<QRect>* placed = nullptr) {
    int x = 20, y = 150, rowHeight = 0;
    std::vector<QPoint> places;
    for (const QImage& code : codes) {
        if (x + code.width() + 20 > width) {
            x = 20;
            y += rowHeight + 40;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += code.width() + 30;
        rowHeight = std::max(rowHeight, code.height());
    }
    const int height = y + rowHeight + 40;
    QImage image(int(width * scale), int(height * scale), QImage::Format_RGB32);
    image.fill(QColor(242, 242, 247));
    QPainter p(&image);
    p.scale(scale, scale);
    p.fillRect(0, 0, width, 44, QColor(28, 28, 30));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, width, 44), Qt::AlignCenter, QStringLiteral("Tickets and receipts"));
    p.setPen(QColor(30, 30, 30));
    p.drawText(20, 80, QStringLiteral("Scan at the gate or show this screen at the counter. Codes expire"));
    p.drawText(20, 104, QStringLiteral("at midnight; receipt 2026-12-14 total 48.90 EUR, card ending 4242."));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const QRect card(places[i] - QPoint(8, 8), codes[i].size() + QSize(16, 16));
        p.fillRect(card, Qt::white);
        p.drawImage(places[i], codes[i]);
        p.drawText(card.left(), card.bottom() + 18, QStringLiteral("Code %1").arg(i + 1));
        if (placed) placed->push_back(p.transform().mapRect(QRect(places[i], codes[i].size())));
    }
    return image;
}

}  // namespace testsupport
